% File areas of the test board

FileArea uploads
    ACS         SysOp
    Desc        Uploads not yet checked
    Download    file/uploads/
    Upload      file/uploads/
End FileArea

FileDivisionBegin util Demoted . Utilities
FileArea dos
    ACS         Demoted
    Desc        DOS utilities
    Download    file/util/dos/
    Upload      file/uploads/
    Type        DateList Bogus
End FileArea
FileArea linux
    ACS         Demoted
    Desc        Linux utilities
    Download    file/util/linux/
    FileList    file/util/linux.bbs
End FileArea
FileDivisionEnd
FileDivisionEnd

FileArea cdrom
    ACS         Normal
    Desc        The shareware disc
    Download    /mnt/cdrom/files/
    FileList    /mnt/cdrom/files.bbs
    Type        CD
End FileArea

FileDivisionBegin archive Normal . The archive
FileArea old
    ACS         Normal
    Download    file/archive/
