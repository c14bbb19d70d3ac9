; Compile-time switches and macros around a class
#Verbose = #True

Macro Square(x)
  ((x) * (x))
EndMacro

Macro Trace(text)
  CompilerIf #Verbose
    Debug "trace: " + text
  CompilerEndIf
EndMacro

CompilerIf Defined(Clamp, #PB_Procedure) = #False
  Procedure.i Clamp(value.i, low.i, high.i)
    If value < low : ProcedureReturn low : EndIf
    If value > high : ProcedureReturn high : EndIf
    ProcedureReturn value
  EndProcedure
CompilerEndIf

Class Dial
  Protect position.i
  Protect maximum.i = 10
  Public Method Init(maximum.i = 10)
    This\maximum = maximum
    Trace("dial up to " + Str(maximum))
  EndMethod
  Public Method Turn(delta.i)
    This\position = Clamp(This\position + delta, 0, This\maximum)
  EndMethod
  Public Method.i Setting()
    MethodReturn This\position
  EndMethod
  Public Method.i Energy()
    MethodReturn Square(This\position)
  EndMethod
EndClass

Define *d.Dial = NewObject.Dial(5)
*d\Turn(3)
Debug Str(*d\Setting()) + " " + Str(*d\Energy())
*d\Turn(4)
Debug Str(*d\Setting()) + " " + Str(*d\Energy())
*d\Turn(-9)
Debug Str(*d\Setting()) + " " + Str(*d\Energy())
Debug Square(*d\Setting() + 2)

CompilerIf Defined(Dial, #PB_Structure)
  Debug "Dial is a structure to the compiler"
CompilerElse
  Debug "no structure Dial"
CompilerEndIf
*d = FreeObject
