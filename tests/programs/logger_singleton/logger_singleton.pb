XIncludeFile "lib/Log.pbi"

Procedure Work(steps.i)
  Protected i
  For i = 1 To steps
    *log\Add("step " + Str(i))
  Next
EndProcedure

Procedure Other()
  Protected *same.Logger = NewObject.Logger("ignored")
  *same\Add("from other")
  If *same = *log : Debug "same logger" : EndIf
  *same = FreeObject
  Debug "still there: " + Str(Bool(*same <> 0))
EndProcedure

Work(2)
Other()
Debug Str(*log\Count()) + " lines"
*log\Dump()

*log = FreeObject
*log\Add("after FreeObject")
Debug Str(*log\Count()) + " lines, last: " + *log\lines$()
