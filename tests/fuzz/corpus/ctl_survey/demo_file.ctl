% File areas of the Harbour Light BBS.
% Uploads land in the UPLOADS area until the sysop checks them.

Area UPLOADS
Download C:\Max\File\Upload\
FileAccess Sysop
FileInfo New uploads, not yet checked
FileList C:\Max\File\Upload\files.bbs
Upload C:\Max\File\Upload\
End Area

Area SYSOP
Download C:\Max\File\Sysop\
FileAccess AsstSysop
FileBarricade C:\Max\Barr\sysop.bar
FileInfo Sysop tools
FileList C:\Max\File\Sysop\files.bbs
Upload C:\Max\File\Upload\
End Area

Area BBS
Download C:\Max\File\Bbs\
FileAccess Normal
FileInfo BBS programs and utilities
FileList C:\Max\File\Bbs\files.bbs
Upload C:\Max\File\Upload\
End Area

Area DOS
Download C:\Max\File\Dos\
FileAccess Normal
FileInfo DOS utilities
FileList C:\Max\File\Dos\files.bbs
Upload C:\Max\File\Upload\
End Area

Area ARCHIVE
Download C:\Max\File\Archive\
FileAccess Normal
FileInfo Archivers and packers
FileList C:\Max\File\Archive\files.bbs
Upload C:\Max\File\Upload\
End Area

Area COMMS
Download C:\Max\File\Comms\
FileAccess Normal
FileInfo Modem and terminal programs
FileList C:\Max\File\Comms\files.bbs
Upload C:\Max\File\Upload\
End Area

Area GAMES
Download C:\Max\File\Games\
FileAccess Normal
FileInfo Games and door games
FileList C:\Max\File\Games\files.bbs
Upload C:\Max\File\Upload\
End Area

Area PROG
Download C:\Max\File\Prog\
FileAccess Normal
FileInfo Programming tools
FileList C:\Max\File\Prog\files.bbs
Upload C:\Max\File\Upload\
End Area

Area TEXT
Download C:\Max\File\Text\
FileAccess Normal
FileInfo Text files and e-zines
FileList C:\Max\File\Text\files.bbs
Upload C:\Max\File\Upload\
End Area

Area HAMRADIO
Download C:\Max\File\HamRadio\
FileAccess Normal
FileInfo Amateur radio software
FileList C:\Max\File\HamRadio\files.bbs
Upload C:\Max\File\Upload\
End Area

Area NODELIST
Download C:\Max\File\Nodelist\
FileAccess Normal
FileInfo FidoNet nodelists
FileList C:\Max\File\Nodelist\files.bbs
FileMenuName NODEMENU
Upload C:\Max\File\Upload\
End Area

Area CLUB
Download C:\Max\File\Club\
FileAccess Favored
FileInfo Computer club files
FileList C:\Max\File\Club\files.bbs
FileOverride Normal
Upload C:\Max\File\Upload\
End Area
