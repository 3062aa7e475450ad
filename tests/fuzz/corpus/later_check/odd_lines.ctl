mMsgArea a
  Style *.MSG Squish Audit Attach
  End FileArea
  MsgDivisionBegin x
End MsgArea
End MsgArea
MsgDivisionEnd
MsgArea A
  Renum Days
  Origin 1:1/1