XIncludeFile "lib/Student.pbi"

Global NewList pupils.i()
Global refused.i

Procedure Enrol(name$, marks$)
  Protected *s.Student = NewObject.Student(name$), i
  For i = 1 To CountString(marks$, ",") + 1
    If Not *s\AddMark(Val(StringField(marks$, i, ",")))
      refused + 1
    EndIf
  Next
  AddElement(pupils()) : pupils() = *s
EndProcedure

Procedure.s Report(*s.Student)
  ProcedureReturn Str(*s\id) + " " + LSet(*s\name$, 6) + " avg " + StrD(*s\Average(), 2) + " best " + Str(*s\Best())
EndProcedure

Enrol("Anna", "1,2,2,3")
Enrol("Ben", "4,5,9,3")
Enrol("Chris", "")
Enrol("Dora", "2,2,1,1,3,2,2,1,4")

Define *s.Student, *top.Student
ForEach pupils()
  *s = pupils()
  Debug Report(*s)
  If *s\Average() > 0
    If *top = 0
      *top = *s
    ElseIf *s\Average() < *top\Average()
      *top = *s
    EndIf
  EndIf
Next
Debug "best average: " + *top\name$
Debug "refused marks: " + Str(refused)
ForEach pupils()
  *s = pupils()
  *s = FreeObject
Next
