m% Message areas of the test board

MsgDivisionBegin local Normal . Local areas
MsgArea general
    ACS         Normal
    Desc        General chat about everything under the sun, and much more of it
    Style       Squish Local Pub Pvt
    Path        spool/msgbase/general
    Renum Days  1000
End MsgArea

MsgArea sysop
    ACS         SysOp
    Desc        Messages to the sysop
    Style       *.MSG Local Pvt Audit
    Path        spool/msgbase/sysop/
    Renum Max   lots
End MsgArea
MsgDivisionEnd

MsgArea netmail
    ACS         SysOp
    Desc        NetMail
    Style       *.MSG Net Pvt
    Path        spool/msgbase/sysop/
    AttachPath  spool/attach
End MsgArea

MsgArea Local.General
    ACS         Normal
    Desc        The first area's name, written another way
    Style       Squish Echo Conf
    Tag         GENERAL
    Path        spool/msgbase/general
    Origin      1:234/5 . A board that tells its callers a great deal more than sixty characters
End MsgArea

MsgArea muffin
    ACS         Normal
    Desc        Tips and tricks
    Style       Squish Echo Pub HiBit Hidden
    Tag         MUFFIN
    Path        spool/msgbase/muffin
    Colour      yellow
End MsgArea
    Style       Squish
End MsgArea

MsgArea an.area.name.that.runs.on.well.past.the.sixty.four.characters.of.a.name
    ACS         Normal
End MsgArea
