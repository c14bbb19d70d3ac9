CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : ; Calls through an Interface-typed variable are the compiler's own
Interface Speaker
  Say(text$)
  Volume.i()
EndInterface
Prototype Parrot_Say(*This, text$) : Declare Parrot_Say(*This, text$) : Prototype Parrot_QBLX_FreeObject(*This) : Declare Parrot_QBLX_FreeObject(*This) : Structure Parrot
   Say.Parrot_Say : Privat_Parrot_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Parrot_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Parrot_QBLX_NewObject() : Protected *NewObject.Parrot = AllocateMemory(SizeOf(Parrot)) : InitializeStructure(*NewObject, Parrot) : *NewObject\Say=@Parrot_Say() : *NewObject\QBLX_FreeObject=@Parrot_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Parrot_Say(*This.Parrot, text$)
  EndProcedure
  DisableDebugger : Procedure Parrot_QBLX_FreeObject(*This.Parrot) : ClearStructure(*This, Parrot) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Structure Desk
  *voice.Speaker
  *bird.Parrot
EndStructure
Define *p.Parrot = Parrot_QBLX_NewObject()
*p\Say(*p, "parrot")
Procedure Talk(*p.Speaker)
  *p\Say("interface")
  Debug *p\Volume()
EndProcedure
Define d.Desk
d\voice\Say("desk")
d\bird\Say(d\bird, "desk")
Define *s.Speaker = *p
*s\Say("still the interface")
