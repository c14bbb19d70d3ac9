XIncludeFile "include_tree\lib\b.pbi" : Debug "a loaded"
Class Animal Extends Base
  Public Method Init(name.s)
    This\Name = name
  EndMethod
  Public Method Speak()
    Debug This\Name
  EndMethod
EndClass
