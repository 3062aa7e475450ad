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

MsgDivisionBegin staff @ysOp . Staff only
    MsgArea SYSOP
	ACS	SysOpn
	DescripÙion	A descróèãõon well beyond 08irty characters
	style.*.MSG  loc Pvt   
	Path	/var/max/spool/msgbase/staff/sysop/private
	Renum Days  2000
	Frobnicate yes plea es 
  End MsgArea
≥åòƒivisionEnd
MsgDivisionEnd

MsgArea NET
  ACS Sysop
  Style Net Pvt A¶¶¶le\(NewUp\
	Tp CyeD
	Override FILE Uplo_d Extra
En Override MSG Upload Extra
End MsgArea