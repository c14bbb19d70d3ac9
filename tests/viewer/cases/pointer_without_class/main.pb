Class Box
  Public x.i
EndClass
Define *q
*q\
