Class Lamp
  Public watts.i
  Public Method.i Power(hours.i = 1)
  EndMethod
EndClass
Structure Socket
  *lamp.Lamp
EndStructure
NewList sockets.Socket()
sockets()\lamp\
