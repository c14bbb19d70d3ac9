CompilerIf Defined(ClearStructure, #PB_Function) = #False : Macro ClearStructure(a, b) : EndMacro : CompilerEndIf : CompilerIf Defined(InitializeStructure, #PB_Function) = #False : Macro InitializeStructure(a, b) : EndMacro : CompilerEndIf : ; A class exported by a module, used with and without the module's name
DeclareModule Geo
  Prototype Vec2_Init(*This, x.d, y.d) : Declare Vec2_Init(*This, x.d, y.d) : Prototype.d Vec2_Length(*This) : Declare.d Vec2_Length(*This) : Prototype Vec2_Grow(*This, f.d) : Declare Vec2_Grow(*This, f.d) : Prototype.d Vec2_Scaled(*This, v.d) : Declare.d Vec2_Scaled(*This, v.d) : Prototype Vec2_QBLX_FreeObject(*This) : Declare Vec2_QBLX_FreeObject(*This) : Declare Vec2_QBLX_NewObject(x.d, y.d) : Structure Vec2
     
     
     
     
     
     
     
     x.d : y.d : Privat_Vec2_scale.d : Init.Vec2_Init : Length.Vec2_Length : Grow.Vec2_Grow : Protect_Scaled.Vec2_Scaled : Privat_Vec2_x64_Bug_QBLX_Workaround$[0] : QBLX_FreeObject.Vec2_QBLX_FreeObject : EndStructure : 
EndDeclareModule

Module Geo
   
    DisableDebugger : Procedure Vec2_QBLX_NewObject(x.d, y.d) : Protected *NewObject.Vec2 = AllocateMemory(SizeOf(Vec2)) : InitializeStructure(*NewObject, Vec2) : *NewObject\y=1 : *NewObject\Privat_Vec2_scale=1 : *NewObject\Init=@Vec2_Init() : *NewObject\Length=@Vec2_Length() : *NewObject\Grow=@Vec2_Grow() : *NewObject\Protect_Scaled=@Vec2_Scaled() : *NewObject\QBLX_FreeObject=@Vec2_QBLX_FreeObject() : *NewObject\Init(*NewObject, x.d, y.d) : ProcedureReturn *NewObject : EndProcedure : EnableDebugger : Procedure Vec2_Init(*This.Vec2, x.d, y.d)
      *This\x = x : *This\y = y
    EndProcedure
    Procedure.d Vec2_Length(*This.Vec2)
      ProcedureReturn Sqr(*This\Protect_Scaled(*This, *This\x) * *This\Protect_Scaled(*This, *This\x) + *This\Protect_Scaled(*This, *This\y) * *This\Protect_Scaled(*This, *This\y))
    EndProcedure
    Procedure Vec2_Grow(*This.Vec2, f.d)
      *This\Privat_Vec2_scale * f
    EndProcedure
    Procedure.d Vec2_Scaled(*This.Vec2, v.d)
      ProcedureReturn v * *This\Privat_Vec2_scale
    EndProcedure
   DisableDebugger : Procedure Vec2_QBLX_FreeObject(*This.Vec2) : ClearStructure(*This, Vec2) : FreeMemory(*This) : ProcedureReturn 0 : EndProcedure : EnableDebugger : 
EndModule

Procedure.d Measure(x.d, y.d)
  Protected *v.Geo::Vec2 = Geo::Vec2_QBLX_NewObject(x, y)
  Protected length.d = *v\Length(*v)
  *v = *v\QBLX_FreeObject(*v)
  ProcedureReturn length
EndProcedure

Define *v.Geo::Vec2
*v = Geo::Vec2_QBLX_NewObject(3, 4)
*v\Grow(*v, 2)
Debug StrD(*v\Length(*v), 1)
*v = *v\QBLX_FreeObject(*v)
Debug StrD(Measure(6, 8), 1)

UseModule Geo
*w.Vec2 = Vec2_QBLX_NewObject(1, 0)
Debug StrD(*w\Length(*w), 1)
*w = *w\QBLX_FreeObject(*w)
