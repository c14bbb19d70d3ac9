Class Lid
  Method Close()
  EndMethod
EndClass
