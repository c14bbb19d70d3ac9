CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : #Small = 1
CompilerIf #Small : Prototype Buffer_Init(*This, fill.i) : Declare Buffer_Init(*This, fill.i) : CompilerEndIf : CompilerIf #Small : CompilerElse : Prototype Buffer_Init(*This) : Declare Buffer_Init(*This) : CompilerEndIf : Prototype.i Buffer_Size(*This) : Declare.i Buffer_Size(*This) : CompilerIf #PB_Compiler_OS = #PB_OS_Windows : Prototype Buffer_Release(*This) : Declare Buffer_Release(*This) : CompilerEndIf : Prototype Buffer_QBLX_FreeObject(*This) : Declare Buffer_QBLX_FreeObject(*This) : Structure Buffer
  
    CompilerIf #Small : bytes.i : CompilerEndIf : CompilerIf #Small : Init.Buffer_Init : CompilerEndIf : CompilerIf #Small : CompilerElse : bytes.i : CompilerEndIf : CompilerIf #Small : CompilerElse : Init.Buffer_Init : CompilerEndIf : Size.Buffer_Size : CompilerIf #PB_Compiler_OS = #PB_OS_Windows : Release.Buffer_Release : CompilerEndIf : Privat_Buffer_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Buffer_QBLX_FreeObject : EndStructure : DisableDebugger : CompilerIf #Small : Procedure Buffer_QBLX_NewObject(fill.i) : CompilerEndIf : CompilerIf #Small : CompilerElse : Procedure Buffer_QBLX_NewObject() : CompilerEndIf : CompilerIf Defined(Buffer_Init, #PB_Prototype) = #False : Procedure Buffer_QBLX_NewObject() : CompilerEndIf : Protected *NewObject.Buffer = AllocateMemory(SizeOf(Buffer)) : InitializeStructure(*NewObject, Buffer) : CompilerIf #Small : *NewObject\bytes=16 : CompilerEndIf : CompilerIf #Small : *NewObject\Init=@Buffer_Init() : CompilerEndIf : CompilerIf #Small : CompilerElse : *NewObject\bytes=4096 : CompilerEndIf : CompilerIf #Small : CompilerElse : *NewObject\Init=@Buffer_Init() : CompilerEndIf : *NewObject\Size=@Buffer_Size() : CompilerIf #PB_Compiler_OS = #PB_OS_Windows : *NewObject\Release=@Buffer_Release() : CompilerEndIf : *NewObject\QBLX_FreeObject=@Buffer_QBLX_FreeObject() : CompilerIf #Small : *NewObject\Init(*NewObject, fill.i) : CompilerEndIf : CompilerIf #Small : CompilerElse : *NewObject\Init(*NewObject) : CompilerEndIf : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : CompilerIf #Small
      
      Procedure Buffer_Init(*This.Buffer, fill.i)
        *This\bytes + fill
      EndProcedure
    CompilerElse
      
      Procedure Buffer_Init(*This.Buffer)
      EndProcedure
    CompilerEndIf
    Procedure.i Buffer_Size(*This.Buffer)
      ProcedureReturn *This\bytes
    EndProcedure
    CompilerIf #PB_Compiler_OS = #PB_OS_Windows
      Procedure Buffer_Release(*This.Buffer)
        Debug "freed"
      EndProcedure
    CompilerEndIf
  
  DisableDebugger : Procedure Buffer_QBLX_FreeObject(*This.Buffer) : CompilerIf #PB_Compiler_OS = #PB_OS_Windows : *This\Release(*This) : CompilerEndIf : ClearStructure(*This, Buffer) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 

CompilerSelect #PB_Compiler_OS : CompilerCase #PB_OS_Linux : Prototype.i Ring_Size(*This) : Declare.i Ring_Size(*This) : CompilerEndSelect : Prototype Ring_QBLX_FreeObject(*This) : Declare Ring_QBLX_FreeObject(*This) : Structure Ring  
  
    CompilerIf #Small : bytes.i : CompilerEndIf : CompilerIf #Small : Init.Buffer_Init : CompilerEndIf : CompilerIf #Small : CompilerElse : bytes.i : CompilerEndIf : CompilerIf #Small : CompilerElse : Init.Buffer_Init : CompilerEndIf : CompilerIf Defined(Ring_Size, #PB_Prototype) = #False : Size.Buffer_Size : CompilerEndIf : CompilerSelect #PB_Compiler_OS : CompilerCase #PB_OS_Linux : Size.Ring_Size : CompilerEndSelect : CompilerIf #PB_Compiler_OS = #PB_OS_Windows : Release.Buffer_Release : CompilerEndIf : Privat_Buffer_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Ring_QBLX_FreeObject : Privat_Ring_x64_Bug_QBLX_Workaround$[0] : EndStructure : DisableDebugger : CompilerIf #Small : Procedure Ring_QBLX_NewObject(fill.i) : CompilerEndIf : CompilerIf #Small : CompilerElse : Procedure Ring_QBLX_NewObject() : CompilerEndIf : CompilerIf Defined(Buffer_Init, #PB_Prototype) = #False : Procedure Ring_QBLX_NewObject() : CompilerEndIf : Protected *NewObject.Ring = AllocateMemory(SizeOf(Ring)) : InitializeStructure(*NewObject, Ring) : CompilerIf #Small : *NewObject\bytes=16 : CompilerEndIf : CompilerIf #Small : *NewObject\Init=@Buffer_Init() : CompilerEndIf : CompilerIf #Small : CompilerElse : *NewObject\bytes=4096 : CompilerEndIf : CompilerIf #Small : CompilerElse : *NewObject\Init=@Buffer_Init() : CompilerEndIf : CompilerIf Defined(Ring_Size, #PB_Prototype) = #False : *NewObject\Size=@Buffer_Size() : CompilerEndIf : CompilerSelect #PB_Compiler_OS : CompilerCase #PB_OS_Linux : *NewObject\Size=@Ring_Size() : CompilerEndSelect : CompilerIf #PB_Compiler_OS = #PB_OS_Windows : *NewObject\Release=@Buffer_Release() : CompilerEndIf : *NewObject\QBLX_FreeObject=@Ring_QBLX_FreeObject() : CompilerIf #Small : *NewObject\Init(*NewObject, fill.i) : CompilerEndIf : CompilerIf #Small : CompilerElse : *NewObject\Init(*NewObject) : CompilerEndIf : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : CompilerSelect #PB_Compiler_OS
      CompilerCase #PB_OS_Linux
        Procedure.i Ring_Size(*This.Ring)
          ProcedureReturn 1
        EndProcedure
    CompilerEndSelect
  
  DisableDebugger : Procedure Ring_QBLX_FreeObject(*This.Ring) : CompilerIf #PB_Compiler_OS = #PB_OS_Windows : *This\Release(*This) : CompilerEndIf : ClearStructure(*This, Ring) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 

CompilerIf #Small : Prototype Probe_Run(*This) : Declare Probe_Run(*This) : CompilerEndIf : CompilerIf #Small : CompilerElse : Prototype Probe_Run(*This) : Declare Probe_Run(*This) : CompilerEndIf : Prototype Probe_QBLX_FreeObject(*This) : Declare Probe_QBLX_FreeObject(*This) : Structure Probe
  CompilerIf #Small : Privat_Probe_Run.Probe_Run : CompilerEndIf : CompilerIf #Small : CompilerElse : Privat_Probe_Run.Probe_Run : CompilerEndIf : Privat_Probe_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Probe_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Probe_QBLX_NewObject() : Protected *NewObject.Probe = AllocateMemory(SizeOf(Probe)) : InitializeStructure(*NewObject, Probe) : CompilerIf #Small : *NewObject\Privat_Probe_Run=@Probe_Run() : CompilerEndIf : CompilerIf #Small : CompilerElse : *NewObject\Privat_Probe_Run=@Probe_Run() : CompilerEndIf : *NewObject\QBLX_FreeObject=@Probe_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : CompilerIf #Small
    Procedure Probe_Run(*This.Probe)
    EndProcedure
  CompilerElse
    Procedure Probe_Run(*This.Probe)
    EndProcedure
  CompilerEndIf
  DisableDebugger : Procedure Probe_QBLX_FreeObject(*This.Probe) : ClearStructure(*This, Probe) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
*r.Ring = Ring_QBLX_NewObject(2)
Debug *r\Size(*r)
