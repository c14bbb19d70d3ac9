CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : Procedure.i F()
  ProcedureReturn 1
EndProcedure
Prototype Report_Init(*This, Listing.i = F(), List rows.s(), Mapped.s = "m", Array cells.i(1)) : Declare Report_Init(*This, Listing.i = F(), List rows.s(), Mapped.s = "m", Array cells.i(1)) : Prototype Report_QBLX_FreeObject(*This) : Declare Report_QBLX_FreeObject(*This) : Structure Report
  
    Init.Report_Init : Privat_Report_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Report_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Report_QBLX_NewObject(Listing.i = F(), List rows.s(), Mapped.s = "m", Array cells.i(1)) : Protected *NewObject.Report = AllocateMemory(SizeOf(Report)) : InitializeStructure(*NewObject, Report) : *NewObject\Init=@Report_Init() : *NewObject\QBLX_FreeObject=@Report_QBLX_FreeObject() : *NewObject\Init(*NewObject, Listing.i ,  rows.s(), Mapped.s ,  cells.i()) : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Report_Init(*This.Report, Listing.i = F(), List rows.s(), Mapped.s = "m", Array cells.i(1))
    EndProcedure
  
  DisableDebugger : Procedure Report_QBLX_FreeObject(*This.Report) : ClearStructure(*This, Report) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
NewList r.s()
Dim c.i(1)
*p.Report = Report_QBLX_NewObject(2, r(), "x", c())
