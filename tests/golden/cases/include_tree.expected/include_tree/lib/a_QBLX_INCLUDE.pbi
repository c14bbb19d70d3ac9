XIncludeFile "include_tree\lib\b_QBLX_INCLUDE.pbi" : Debug "a loaded"
Prototype Animal_Init(*This, name.s) : Declare Animal_Init(*This, name.s) : Prototype Animal_Speak(*This) : Declare Animal_Speak(*This) : Prototype Animal_QBLX_FreeObject(*This) : Declare Animal_QBLX_FreeObject(*This) : Structure Animal  
   Protect_Name.s : Describe.Base_Describe : Privat_Base_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Animal_QBLX_FreeObject : Init.Animal_Init : Speak.Animal_Speak : Privat_Animal_x64_Bug_QBLX_Workaround$[0] : EndStructure : DisableDebugger : Procedure Animal_QBLX_NewObject(name.s) : Protected *NewObject.Animal = AllocateMemory(SizeOf(Animal)) : InitializeStructure(*NewObject, Animal) : *NewObject\Describe=@Base_Describe() : *NewObject\QBLX_FreeObject=@Animal_QBLX_FreeObject() : *NewObject\Init=@Animal_Init() : *NewObject\Speak=@Animal_Speak() : *NewObject\Init(*NewObject, name.s) : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Animal_Init(*This.Animal, name.s)
    *This\Protect_Name = name
  EndProcedure
   Procedure Animal_Speak(*This.Animal)
    Debug *This\Protect_Name
  EndProcedure
  DisableDebugger : Procedure Animal_QBLX_FreeObject(*This.Animal) : ClearStructure(*This, Animal) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
