CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : ; Objects kept in the fields of plain structures
Prototype.i Lamp_Power(*This, hours.i = 1) : Declare.i Lamp_Power(*This, hours.i = 1) : Prototype Lamp_QBLX_FreeObject(*This) : Declare Lamp_QBLX_FreeObject(*This) : Structure Lamp
   
   watts.i : Power.Lamp_Power : Privat_Lamp_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Lamp_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Lamp_QBLX_NewObject() : Protected *NewObject.Lamp = AllocateMemory(SizeOf(Lamp)) : InitializeStructure(*NewObject, Lamp) : *NewObject\watts=40 : *NewObject\Power=@Lamp_Power() : *NewObject\QBLX_FreeObject=@Lamp_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure.i Lamp_Power(*This.Lamp, hours.i = 1)
    ProcedureReturn *This\watts * hours
  EndProcedure
  DisableDebugger : Procedure Lamp_QBLX_FreeObject(*This.Lamp) : ClearStructure(*This, Lamp) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Structure Socket
  *lamp.Lamp
  label.s
EndStructure
Structure Room Extends Socket
  corner.Socket
  Array spare.Socket(2)
EndStructure
Define desk.Socket
desk\lamp = Lamp_QBLX_NewObject()
Debug desk\lamp\Power(desk\lamp) + desk\lamp\Power(desk\lamp, 3)
Define *plug.Socket = @desk
Debug *plug \ lamp \ Power(*plug\lamp)
Define hall.Room
hall\lamp = Lamp_QBLX_NewObject()
hall\corner\lamp = Lamp_QBLX_NewObject()
Debug hall\lamp\Power(hall\lamp) : Debug hall\corner\lamp\Power(hall\corner\lamp, 2)
hall\spare(1)\lamp = Lamp_QBLX_NewObject()
Debug hall\spare(1)\lamp\Power(hall\spare(1)\lamp)
Debug desk\label + Str(desk\lamp\watts)
desk\lamp\Unknown()
hall\spare(1)\lamp = hall\spare(1)\lamp\QBLX_FreeObject(hall\spare(1)\lamp)
hall\corner\lamp = hall\corner\lamp\QBLX_FreeObject(hall\corner\lamp)
  *plug\lamp = *plug\lamp\QBLX_FreeObject(*plug\lamp)
x = 1 : hall\lamp = hall\lamp\QBLX_FreeObject(hall\lamp)
