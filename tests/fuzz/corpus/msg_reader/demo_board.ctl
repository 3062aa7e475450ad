% Message areas of the Harbour Light BBS.
% Each block runs from "Area" to "End Area"; lines starting with % are comments.

% ---- Local areas ----

Area GENERAL
Local C:\Max\Msg\General\
MsgAccess Normal
MsgInfo General chat
Public and Private
Renum Days 90
Renum Max 500
Type Squish
End Area

Area SYSOP
Local C:\Max\Msg\Sysop\
MsgAccess Normal
MsgInfo Messages to the sysop
Private Only
Renum Days 90
Renum Max 500
Type Squish
End Area

Area NEWS
Local C:\Max\Msg\News\
MsgAccess Normal
MsgInfo Board news
Public Only
Read Only
Renum Days 365
Renum Max 200
Type Squish
End Area

Area WELCOME
Local C:\Max\Msg\Welcome\
MsgAccess Limited
MsgInfo New callers say hello
Public and Private
Renum Days 90
Renum Max 500
Type Squish
End Area

Area TECH
Local C:\Max\Msg\Tech\
MsgAccess Normal
MsgInfo Computer help
Public and Private
Renum Days 90
Renum Max 500
Type Squish
End Area

Area PROGRAM
Local C:\Max\Msg\Program\
MsgAccess Normal
MsgInfo Programming
Public and Private
Renum Days 90
Renum Max 500
Type Squish
End Area

Area TRADE
Local C:\Max\Msg\Trade\
MsgAccess Normal
MsgInfo Buy, sell and swap
Public Only
Renum Days 30
Renum Max 300
Type Squish
End Area

Area GAMES
Local C:\Max\Msg\Games\
MsgAccess Normal
MsgInfo Door games talk
Public and Private
Renum Days 90
Renum Max 500
Type Squish
End Area

Area MOVIES
Local C:\Max\Msg\Movies\
MsgAccess Normal
MsgInfo Films and television
Public and Private
Renum Days 90
Renum Max 500
Type Squish
End Area

Area HUMOR
Local C:\Max\Msg\Humor\
MsgAccess Normal
MsgInfo Jokes and tall tales
Public and Private
Renum Days 90
Renum Max 500
Type Squish
End Area

Area DEBATE
Alias
Local C:\Max\Msg\Debate\
MsgAccess Worthy
MsgInfo Politics and debate
Public Only
Renum Days 90
Renum Max 500
Type Squish
End Area

Area CONFESS
Alias
Anonymous
Local C:\Max\Msg\Confess\
MsgAccess Worthy
MsgInfo Anonymous confessions
No Real Name Kludge
Public Only
Renum Days 30
Renum Max 100
Type Squish
End Area

Area DEUTSCH
Local C:\Max\Msg\Deutsch\
High Bit Allowed
MsgAccess Normal
MsgInfo Plaudern auf Deutsch
Public and Private
Renum Days 90
Renum Max 500
Type Squish
End Area

Area COSYSOP
Local C:\Max\Msg\Cosysop\
MsgAccess AsstSysop
MsgBarricade C:\Max\Barr\cosysop.bar
MsgInfo Co-sysop lounge
Public and Private
Renum Days 90
Renum Max 500
Type Squish
End Area

Area TESTING
Local C:\Max\Msg\Testing\
MsgAccess Normal
MsgInfo Test messages go here
Public and Private
Renum Days 7
Renum Max 50
Type Squish
End Area

Area BAD_MSGS
Local C:\Max\Msg\Bad\
MsgAccess Sysop
MsgInfo Echomail that went astray
Renum Days 14
Renum Max 250
Type Squish
End Area

% ---- NetMail ----

Area NETMAIL
Matrix C:\Max\Msg\Net\
MsgAccess Privil
MsgInfo FidoNet netmail
Private Only
Renum Days 60
Renum Max 999
Type *.MSG
Use Real Name
End Area

% ---- FidoNet echomail, tossed by the mail processor ----

Area FN_SYSOP
EchoMail C:\Max\Msg\FnSysop\
MsgAccess Privil
MsgInfo FidoNet sysops only
MsgMenuName ECHOMENU
MsgName FN_SYSOP
Origin Harbour Light BBS (1:234/56)
Public Only
Renum Days 90
Renum Max 500
Type Squish
Use Real Name
End Area

Area BBS_TALK
EchoMail C:\Max\Msg\BbsTalk\
MsgAccess Normal
MsgInfo Running a BBS
MsgMenuName ECHOMENU
Origin Harbour Light BBS (1:234/56)
Public Only
Renum Days 90
Renum Max 500
Type Squish
Use Real Name
End Area

Area C_ECHO
EchoMail C:\Max\Msg\C_Echo\
MsgAccess Normal
MsgInfo C and C++ programming
MsgMenuName ECHOMENU
Origin Harbour Light BBS (1:234/56)
Public Only
Renum Days 90
Renum Max 500
Type Squish
Use Real Name
End Area

Area LINUX
EchoMail C:\Max\Msg\Linux\
MsgAccess Normal
MsgInfo Linux talk
MsgMenuName ECHOMENU
Origin Harbour Light BBS (1:234/56)
Public Only
Renum Days 90
Renum Max 500
Type Squish
Use Real Name
End Area

Area HAM_RADIO
EchoMail C:\Max\Msg\HamRadio\
MsgAccess Normal
MsgInfo Amateur radio
MsgMenuName ECHOMENU
Origin Harbour Light BBS (1:234/56)
Public Only
Renum Days 90
Renum Max 500
Type Squish
Use Real Name
End Area

Area RETRO
EchoMail C:\Max\Msg\Retro\
MsgAccess Normal
MsgInfo Old computers, kept running
MsgMenuName ECHOMENU
Origin Harbour Light BBS (1:234/56)
Public Only
Renum Days 90
Renum Max 500
Type Squish
Use Real Name
End Area

Area WEATHER
EchoMail C:\Max\Msg\Weather\
MsgAccess Normal
MsgInfo Weather watchers
MsgMenuName ECHOMENU
Origin Harbour Light BBS (1:234/56)
Public Only
Renum Days 30
Renum Max 500
Type Squish
Use Real Name
End Area

Area SCIFI
EchoMail C:\Max\Msg\SciFi\
MsgAccess Normal
MsgInfo Science fiction
MsgMenuName ECHOMENU
Origin Harbour Light BBS (1:234/56)
Public Only
Renum Days 90
Renum Max 500
Type Squish
Use Real Name
End Area

Area COOKING
EchoMail C:\Max\Msg\Cooking\
MsgAccess Normal
MsgInfo Recipes and kitchen tips
MsgMenuName ECHOMENU
Origin Harbour Light BBS (1:234/56)
Public Only
Renum Days 90
Renum Max 500
Type Squish
Use Real Name
End Area

Area FILE_NEWS
EchoMail C:\Max\Msg\FileNews\
MsgAccess Normal
MsgInfo New files on the net
MsgOverride Sysop
Origin Harbour Light BBS (1:234/56)
Public Only
Read Only
Renum Days 14
Renum Max 200
Type Squish
End Area

% ---- Conferences ----

Area REGION
ConFerence C:\Max\Msg\Region\
MsgAccess Normal
MsgInfo Regional net chat
Public and Private
Renum Days 90
Renum Max 500
Type Squish
End Area

Area CLUB
ConFerence C:\Max\Msg\Club\
MsgAccess Favored
MsgInfo Computer club members
Public and Private
Renum Days 90
Renum Max 500
Type Squish
End Area

Area MEETUP
ConFerence C:\Max\Msg\Meetup\
MsgAccess Normal
MsgInfo Meetings and get-togethers
Public and Private
Renum Days 60
Renum Max 150
Type Squish
End Area
