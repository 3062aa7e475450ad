% mixed line ends and letter case
  AREA  First one  
local c:\loc\EchoMail	D:\ECHO\
private only
PUBLIC AND PRIVATE
Private Zone
Public
Am
A
msgname nnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnnn
Renum Days 12345
Renum Max 7
Type SquishSquishSquishSquish
High Bit Allowed
Use Real Name
No Real Name Kludge
Origin Far away
Matrix C:\NET\
ConFerence
Exit
eNd aREA
Area Second
MsgAccess Sysop
Access Normal
Alias
Anonymous
Read Only
Barricade x
End Area