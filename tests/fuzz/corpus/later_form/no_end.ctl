mMsgArea A
  Desc x  Style Pub Pvt
MsgArea B
  Include x
End MsgArea