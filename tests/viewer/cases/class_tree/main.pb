; A project whose classes live in include files reached through an
; IncludePath, a backslashed path and a constant.
#Sub = "sub\"
IncludePath "lib\"
XIncludeFile "shapes.pbi"
XIncludeFile #Sub + "util.pbi"

Class Circle Extends Shape
  Public radius.d = 1.5
  Public Method.d Area()
    MethodReturn 3.14 * This\radius * This\radius
  EndMethod
EndClass

Procedure Main()
  Protected *c.Circle = NewObject.Circle(2.0)
EndProcedure
