Class Base
  Protect Name.s
  Public Method Describe()
    Debug "Base " + This\Name
  EndMethod
EndClass
