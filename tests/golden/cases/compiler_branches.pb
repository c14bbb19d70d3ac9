#Small = 1
Class Buffer
  BeginPublic
    CompilerIf #Small
      bytes.i = 16
      Method Init(fill.i)
        This\bytes + fill
      EndMethod
    CompilerElse
      bytes.i = 4096
      Method Init()
      EndMethod
    CompilerEndIf
    Method.i Size()
      MethodReturn This\bytes
    EndMethod
    CompilerIf #PB_Compiler_OS = #PB_OS_Windows
      Method Release()
        Debug "freed"
      EndMethod
    CompilerEndIf
  EndPublic
EndClass

Class Ring Extends Buffer
  BeginPublic
    CompilerSelect #PB_Compiler_OS
      CompilerCase #PB_OS_Linux
        Method.i Size()
          MethodReturn 1
        EndMethod
    CompilerEndSelect
  EndPublic
EndClass

Class Probe
  CompilerIf #Small
    Method Run()
    EndMethod
  CompilerElse
    Method Run()
    EndMethod
  CompilerEndIf
EndClass
*r.Ring = NewObject.Ring(2)
Debug *r\Size()
