CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : ; Objects reached through the list and map attributes of a class
Prototype Handler_Handle(*This, e.i) : Declare Handler_Handle(*This, e.i) : Prototype Handler_QBLX_FreeObject(*This) : Declare Handler_QBLX_FreeObject(*This) : Structure Handler
   Handle.Handler_Handle : Privat_Handler_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Handler_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Handler_QBLX_NewObject() : Protected *NewObject.Handler = AllocateMemory(SizeOf(Handler)) : InitializeStructure(*NewObject, Handler) : *NewObject\Handle=@Handler_Handle() : *NewObject\QBLX_FreeObject=@Handler_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Handler_Handle(*This.Handler, e.i)
    Debug e
  EndProcedure
  DisableDebugger : Procedure Handler_QBLX_FreeObject(*This.Handler) : ClearStructure(*This, Handler) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Structure Subscription
  *handler.Handler
  topic$
EndStructure
Prototype Bus_Add(*This, topic$) : Declare Bus_Add(*This, topic$) : Prototype Bus_Publish(*This, e.i) : Declare Bus_Publish(*This, e.i) : Prototype Bus_Release(*This) : Declare Bus_Release(*This) : Prototype Bus_QBLX_FreeObject(*This) : Declare Bus_QBLX_FreeObject(*This) : Structure Bus
  
  
   List Privat_Bus_subs.Subscription() : Map Privat_Bus_byTopic.Subscription() : Add.Bus_Add : Publish.Bus_Publish : Release.Bus_Release : Privat_Bus_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Bus_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Bus_QBLX_NewObject() : Protected *NewObject.Bus = AllocateMemory(SizeOf(Bus)) : InitializeStructure(*NewObject, Bus) : *NewObject\Add=@Bus_Add() : *NewObject\Publish=@Bus_Publish() : *NewObject\Release=@Bus_Release() : *NewObject\QBLX_FreeObject=@Bus_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Bus_Add(*This.Bus, topic$)
    AddElement(*This\Privat_Bus_subs())
    *This\Privat_Bus_subs()\topic$ = topic$
    *This\Privat_Bus_subs()\handler = Handler_QBLX_NewObject()
    *This\Privat_Bus_byTopic(topic$)\handler = *This\Privat_Bus_subs()\handler
  EndProcedure
   Procedure Bus_Publish(*This.Bus, e.i)
    ForEach *This\Privat_Bus_subs()
      *This\Privat_Bus_subs()\handler\Handle(*This\Privat_Bus_subs()\handler, e)
    Next
    *This\Privat_Bus_byTopic("news")\handler\Handle(*This\Privat_Bus_byTopic("news")\handler, e + 1)
  EndProcedure
   Procedure Bus_Release(*This.Bus)
    ForEach *This\Privat_Bus_subs()
      *This\Privat_Bus_subs()\handler = *This\Privat_Bus_subs()\handler\QBLX_FreeObject(*This\Privat_Bus_subs()\handler)
    Next
  EndProcedure
  DisableDebugger : Procedure Bus_QBLX_FreeObject(*This.Bus) : *This\Release(*This) : ClearStructure(*This, Bus) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
