CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : Prototype.s Department_Path(*This) : Declare.s Department_Path(*This) : Prototype Department_QBLX_FreeObject(*This) : Declare Department_QBLX_FreeObject(*This) : Structure Department
   
   
   title$ : *parent.Department : Path.Department_Path : Privat_Department_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Department_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Department_QBLX_NewObject() : Protected *NewObject.Department = AllocateMemory(SizeOf(Department)) : InitializeStructure(*NewObject, Department) : *NewObject\Path=@Department_Path() : *NewObject\QBLX_FreeObject=@Department_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure.s Department_Path(*This.Department)
    If *This\parent
      ProcedureReturn *This\parent\Path(*This\parent) + " / " + *This\title$
    EndIf
    ProcedureReturn *This\title$
  EndProcedure
  DisableDebugger : Procedure Department_QBLX_FreeObject(*This.Department) : ClearStructure(*This, Department) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Prototype.s Team_Path(*This) : Declare.s Team_Path(*This) : Prototype Team_QBLX_FreeObject(*This) : Declare Team_QBLX_FreeObject(*This) : Structure Team  
   title$ : *parent.Department : Path.Team_Path : Privat_Department_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Team_QBLX_FreeObject : Privat_Team_x64_Bug_QBLX_Workaround$[0] : EndStructure : DisableDebugger : Procedure Team_QBLX_NewObject() : Protected *NewObject.Team = AllocateMemory(SizeOf(Team)) : InitializeStructure(*NewObject, Team) : *NewObject\Path=@Team_Path() : *NewObject\QBLX_FreeObject=@Team_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure.s Team_Path(*This.Team)
    ProcedureReturn "team " + Department_Path(*This) + " (" + *This\parent\Path(*This\parent) + ")"
  EndProcedure
  DisableDebugger : Procedure Team_QBLX_FreeObject(*This.Team) : ClearStructure(*This, Team) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Define *t.Team = Team_QBLX_NewObject()
Debug *t\parent\Path(*t\parent) + *t\Path(*t)
