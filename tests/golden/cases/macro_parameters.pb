Class Box
  BeginPublic
    Method.s Show()
      MethodReturn "box"
    EndMethod
    Array cells.i(4)
  EndPublic
  Private Method Hide()
  EndMethod
EndClass
Class Lid
  BeginPublic
    Hide.i
  EndPublic
EndClass
Macro Make(cls, v) : v = NewObject.cls() : EndMacro
Macro Show(obj)
  Debug obj\Show()
  Debug obj\Show(obj)
  Debug obj\cells(1)
  obj\QueryInterface(0, 0)
  obj\Hide()
EndMacro
Macro Other(cls) : Debug NewObject.cls() : EndMacro
*b.Box
Make(Box, *b)
Show(*b)
