; A class private to its module, and two modules with a class of the same name
DeclareModule Inventory
  Declare Count()
EndDeclareModule

Module Inventory
  Class Item
    Public name$
    Public Method Init(name$)
      This\name$ = name$
    EndMethod
  EndClass
  Procedure Count()
    Protected *i.Item = NewObject.Item("rope")
    Debug *i\name$
    *i = FreeObject
  EndProcedure
EndModule

DeclareModule Red
  Class Item
    Public Declare.s Colour()
  EndClass
EndDeclareModule

Module Red
  Class Item
    Method.s Colour()
      MethodReturn "red"
    EndMethod
  EndClass
EndModule

DeclareModule Blue
  Class Item
    Public Declare.s Colour()
  EndClass
EndDeclareModule

Module Blue
  Class Item
    Method.s Colour()
      MethodReturn "blue"
    EndMethod
  EndClass
EndModule

Inventory::Count()
*r.Red::Item = NewObject.Red::Item()
*b.Blue::Item = NewObject.Blue::Item()
Debug *r\Colour() + " " + *b\Colour()
*r = FreeObject
*b = FreeObject
UseModule Blue
*c.Item = NewObject.Item()
Debug *c\Colour()
*c = FreeObject
