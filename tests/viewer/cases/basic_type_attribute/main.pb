Class Box
  Public x.i
EndClass
Define *q.Box = NewObject.Box()
*q\x\
