; A small platform layer: one procedure header per system, imports chosen by
; the compiler, macros that open a loop and close it elsewhere, and the
; one-line forms of blocks.
EnableExplicit

CompilerSelect #PB_Compiler_OS
  CompilerCase #PB_OS_Windows
    Import "kernel32.lib"
      GetTickCount_() As "GetTickCount"
  CompilerCase #PB_OS_Linux
    ImportC "-lc"
      getpid_() As "getpid"
  CompilerDefault
    ImportC ""
      getpid_() As "getpid"
CompilerEndSelect
EndImport

Enumeration Event 100
  #Event_Started
  #Event_Stopped
EndEnumeration

EnumerationBinary Flags
  #Flag_Visible
  #Flag_Enabled
EndEnumeration

Structure Job
  name$
  StructureUnion
    number.q
    ratio.d
  EndStructureUnion
  List steps.s()
EndStructure

; Loops a macro opens and its caller closes.
Macro ForEachJob(list)
  ForEach list
EndMacro
Macro Endless
  Repeat
EndMacro

CompilerIf #PB_Compiler_OS = #PB_OS_Windows
  ProcedureDLL.i Ticks(scale.i = 1)
    Protected now.i = GetTickCount_()
CompilerElse
  ProcedureCDLL.i Ticks(scale.i = 1)
    Protected now.i = ElapsedMilliseconds()
CompilerEndIf
  If scale > 1 : now / scale : EndIf
  ProcedureReturn now
EndProcedure

Procedure.s Describe(*job.Job)
  Protected text$ = *job\name$ + ":"
  With *job
    ForEachJob(\steps())
      text$ + " " + \steps() ; Next closes what the macro opened
    Next
  EndWith
  Select Len(text$)
    Case 0 To 10 : text$ + " (short)"
    Default
      If FindString(text$, "EndIf") : text$ + " (odd)" : EndIf
  EndSelect
  ProcedureReturn text$
EndProcedure

Procedure WaitFor(flags.i)
  Protected tries.i
  Endless
    tries + 1
    If tries > 3 Or flags & #Flag_Enabled
      Break
    ElseIf tries = 2
      Continue
    EndIf
  ForEver
  While tries > 0 : tries - 1 : Wend
  For tries = 1 To 2 : Next
EndProcedure

Define job.Job
job\name$ = "Build"
AddElement(job\steps()) : job\steps() = "compile"
Debug Describe(@job) : WaitFor(#Flag_Visible)
Debug Ticks()

DataSection
  Names:
  Data.s "If", "Repeat", "Procedure"
  IncludeEnd:
EndDataSection
