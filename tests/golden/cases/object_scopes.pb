IncludeFile "object_scopes\globals.pbi"
Class Point
  Public x.i
  Public Method Show()
  EndMethod
EndClass
Procedure First()
  Protected *p.Point = NewObject.Point()
  *p\Show()
EndProcedure
Procedure Second()
  *p\Show()
  Protected *p.Shape = NewObject.Shape()
  *p\Draw()
EndProcedure
*g\Draw()
*local\Draw()
Define *top.Point
*top\Show()
Procedure Third()
  *top\Show()
EndProcedure
