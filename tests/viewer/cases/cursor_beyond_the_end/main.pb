Class Point
  Public x.d
EndClass
