; Method bodies inside DeclareModule are refused at the Class line
DeclareModule Geo
  Class Point
    Public x.i
    Public Method Twice()
      MethodReturn This\x * 2
    EndMethod
  EndClass
EndDeclareModule

Module Geo
EndModule
