Class Department
  Public title$
  Public *parent.Department
  Public Method.s Path()
    If This\parent
      MethodReturn This\parent\Path() + " / " + This\title$
    EndIf
    MethodReturn This\title$
  EndMethod
EndClass
Class Team Extends Department
  Public Method.s Path()
    MethodReturn "team " + Parent\Path() + " (" + This\parent\Path() + ")"
  EndMethod
EndClass
Define *t.Team = NewObject.Team()
Debug *t\parent\Path() + *t\Path()
