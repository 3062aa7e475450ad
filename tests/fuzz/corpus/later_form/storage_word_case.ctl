m% Our test board

MsgDivisionBegin local Normal . Local areas
    MsgArea GENERAL
	ACS	Normal
	Desc	General chat
	% a comment inside the block
	Style	Squish Local Pub Hidden
	Path	spool/msgbase/general
#Owner	Sysop
    End MsgArea

MsgDivisionBegin staff SysOp . Staff only
    MsgArea SYSOP
	ACS	SysOp
	Description	A description well beyond thirty characters
	style	*.MSG  loc Pvt   
	Path	/var/max/spool/msgbase/staff/sysop/private
	Renum Days  1000
	Frobnicate yes plea es 
  End MsgArea
MsgDivisionEnd
MsgDivisionEnd

MsgArea NET
  ACS Sysop
  Style Net Pvt Audit
  Path Msg\Nut
  Override MSG Browse Normal
  Override MSG Upload Extra
End MsgArea