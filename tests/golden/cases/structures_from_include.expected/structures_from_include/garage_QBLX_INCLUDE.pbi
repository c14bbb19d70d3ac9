; The class and the structure that holds it
Prototype Car_Honk(*This, times.i = 1) : Declare Car_Honk(*This, times.i = 1) : Prototype Car_QBLX_FreeObject(*This) : Declare Car_QBLX_FreeObject(*This) : Structure Car
   Honk.Car_Honk : Privat_Car_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Car_QBLX_FreeObject : EndStructure : DisableDebugger : Procedure Car_QBLX_NewObject() : Protected *NewObject.Car = AllocateMemory(SizeOf(Car)) : InitializeStructure(*NewObject, Car) : *NewObject\Honk=@Car_Honk() : *NewObject\QBLX_FreeObject=@Car_QBLX_FreeObject() : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Car_Honk(*This.Car, times.i = 1)
  EndProcedure
  DisableDebugger : Procedure Car_QBLX_FreeObject(*This.Car) : ClearStructure(*This, Car) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
Structure Bay
  *car.Car
EndStructure
