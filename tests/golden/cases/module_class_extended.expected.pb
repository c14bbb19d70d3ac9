CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : ; A class of the main code and a class of another module derived from an exported class
DeclareModule Shapes
  Prototype Shape_Init(*This, name$) : Declare Shape_Init(*This, name$) : Prototype.s Shape_Describe(*This) : Declare.s Shape_Describe(*This) : Prototype.d Shape_Area(*This) : Declare.d Shape_Area(*This) : Prototype Shape_QBLX_FreeObject(*This) : Declare Shape_QBLX_FreeObject(*This) : Declare Shape_QBLX_NewObject(name$) : Structure Shape
     
     
     
     
     Protect_name$ : Init.Shape_Init : Describe.Shape_Describe : Area.Shape_Area : Privat_Shape_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Shape_QBLX_FreeObject : EndStructure : 
EndDeclareModule

Module Shapes
   
    DisableDebugger : Procedure Shape_QBLX_NewObject(name$) : Protected *NewObject.Shape = AllocateMemory(SizeOf(Shape)) : InitializeStructure(*NewObject, Shape) : *NewObject\Protect_name$="shape" : *NewObject\Init=@Shape_Init() : *NewObject\Describe=@Shape_Describe() : *NewObject\QBLX_FreeObject=@Shape_QBLX_FreeObject() : *NewObject\Init(*NewObject, name$) : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Shape_Init(*This.Shape, name$)
      *This\Protect_name$ = name$
    EndProcedure
    Procedure.s Shape_Describe(*This.Shape)
      ProcedureReturn *This\Protect_name$ + " " + StrD(*This\Area(*This), 1)
    EndProcedure
   DisableDebugger : Procedure Shape_QBLX_FreeObject(*This.Shape) : ClearStructure(*This, Shape) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
EndModule

Prototype.d Square_Area(*This) : Declare.d Square_Area(*This) : Prototype.s Square_Describe(*This) : Declare.s Square_Describe(*This) : Prototype Square_QBLX_FreeObject(*This) : Declare Square_QBLX_FreeObject(*This) : Structure Square  
   
   Protect_name$ : Init.Shapes::Shape_Init : Describe.Square_Describe : Area.Square_Area : Privat_Shape_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Square_QBLX_FreeObject : Privat_Square_side.d : Privat_Square_x64_Bug_QBLX_Workaround$[0] : EndStructure : DisableDebugger : Procedure Square_QBLX_NewObject(name$) : Protected *NewObject.Square = AllocateMemory(SizeOf(Square)) : InitializeStructure(*NewObject, Square) : *NewObject\Protect_name$="shape" : *NewObject\Init=@Shapes::Shape_Init() : *NewObject\Describe=@Square_Describe() : *NewObject\Area=@Square_Area() : *NewObject\QBLX_FreeObject=@Square_QBLX_FreeObject() : *NewObject\Privat_Square_side=2 : *NewObject\Init(*NewObject, name$) : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure.d Square_Area(*This.Square)
    ProcedureReturn *This\Privat_Square_side * *This\Privat_Square_side
  EndProcedure
   Procedure.s Square_Describe(*This.Square)
    ProcedureReturn "square: " + Shapes::Shape_Describe(*This)
  EndProcedure
  DisableDebugger : Procedure Square_QBLX_FreeObject(*This.Square) : ClearStructure(*This, Square) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 

DeclareModule Round
  Declare Show()
EndDeclareModule

Module Round
  UseModule Shapes
  Prototype.d Circle_Area(*This) : Declare.d Circle_Area(*This) : Prototype Circle_QBLX_FreeObject(*This) : Declare Circle_QBLX_FreeObject(*This) : Structure Circle  
     
     Protect_name$ : Init.Shapes::Shape_Init : Describe.Shapes::Shape_Describe : Area.Circle_Area : Privat_Shape_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Circle_QBLX_FreeObject : r.d : Privat_Circle_x64_Bug_QBLX_Workaround$[0] : EndStructure : DisableDebugger : Procedure Circle_QBLX_NewObject(name$) : Protected *NewObject.Circle = AllocateMemory(SizeOf(Circle)) : InitializeStructure(*NewObject, Circle) : *NewObject\Protect_name$="shape" : *NewObject\Init=@Shapes::Shape_Init() : *NewObject\Describe=@Shapes::Shape_Describe() : *NewObject\Area=@Circle_Area() : *NewObject\QBLX_FreeObject=@Circle_QBLX_FreeObject() : *NewObject\r=1 : *NewObject\Init(*NewObject, name$) : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure.d Circle_Area(*This.Circle)
      ProcedureReturn 3 * *This\r * *This\r
    EndProcedure
    DisableDebugger : Procedure Circle_QBLX_FreeObject(*This.Circle) : ClearStructure(*This, Circle) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
  Procedure Show()
    Protected *c.Circle = Circle_QBLX_NewObject("circle")
    Debug *c\Describe(*c)
    *c = *c\QBLX_FreeObject(*c)
  EndProcedure
EndModule

*s.Square = Square_QBLX_NewObject("box")
Debug *s\Describe(*s)
*s = *s\QBLX_FreeObject(*s)
Round::Show()
