Procedure.i F()
  ProcedureReturn 1
EndProcedure
Class Report
  BeginPublic
    Method Init(Listing.i = F(), List rows.s(), Mapped.s = "m", Array cells.i(1))
    EndMethod
  EndPublic
EndClass
NewList r.s()
Dim c.i(1)
*p.Report = NewObject.Report(2, r(), "x", c())
