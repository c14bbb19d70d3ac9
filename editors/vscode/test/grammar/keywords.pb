; SYNTAX TEST "source.purebasic" "every PureBasic keyword the IDE highlights"
Align
; <----- keyword.declaration.purebasic
And
; <--- keyword.operator.logical.purebasic
Array
; <----- keyword.other.purebasic
As
; <-- keyword.other.purebasic
Break
; <----- keyword.control.loop.purebasic
CallDebugger
; <------------ keyword.other.debug.purebasic
Case
; <---- keyword.control.conditional.purebasic
CompilerCase
; <------------ keyword.control.directive.purebasic
CompilerDefault
; <--------------- keyword.control.directive.purebasic
CompilerElse
; <------------ keyword.control.directive.purebasic
CompilerElseIf
; <-------------- keyword.control.directive.purebasic
CompilerEndIf
; <------------- keyword.control.directive.purebasic
CompilerEndSelect
; <----------------- keyword.control.directive.purebasic
CompilerError
; <------------- keyword.control.directive.purebasic
CompilerIf
; <---------- keyword.control.directive.purebasic
CompilerSelect
; <-------------- keyword.control.directive.purebasic
CompilerWarning
; <--------------- keyword.control.directive.purebasic
Continue
; <-------- keyword.control.loop.purebasic
Data
; <---- keyword.other.purebasic
DataSection
; <----------- keyword.declaration.purebasic
Debug
; <----- keyword.other.debug.purebasic
DebugLevel
; <---------- keyword.other.debug.purebasic
Declare
; <------- keyword.declaration.purebasic
DeclareC
; <-------- keyword.declaration.purebasic
DeclareCDLL
; <----------- keyword.declaration.purebasic
DeclareDLL
; <---------- keyword.declaration.purebasic
DeclareModule
; <------------- keyword.declaration.purebasic
Default
; <------- keyword.control.conditional.purebasic
Define
; <------ keyword.other.purebasic
Dim
; <--- keyword.other.purebasic
DisableASM
; <---------- keyword.control.directive.purebasic
DisableDebugger
; <--------------- keyword.control.directive.purebasic
DisableExplicit
; <--------------- keyword.control.directive.purebasic
Else
; <---- keyword.control.conditional.purebasic
ElseIf
; <------ keyword.control.conditional.purebasic
EnableASM
; <--------- keyword.control.directive.purebasic
EnableDebugger
; <-------------- keyword.control.directive.purebasic
EnableExplicit
; <-------------- keyword.control.directive.purebasic
End
; <--- keyword.control.flow.purebasic
EndDataSection
; <-------------- keyword.declaration.purebasic
EndDeclareModule
; <---------------- keyword.declaration.purebasic
EndEnumeration
; <-------------- keyword.declaration.purebasic
EndIf
; <----- keyword.control.conditional.purebasic
EndImport
; <--------- keyword.control.import.purebasic
EndInterface
; <------------ keyword.declaration.purebasic
EndMacro
; <-------- keyword.declaration.purebasic
EndModule
; <--------- keyword.declaration.purebasic
EndProcedure
; <------------ keyword.declaration.purebasic
EndSelect
; <--------- keyword.control.conditional.purebasic
EndStructure
; <------------ keyword.declaration.purebasic
EndStructureUnion
; <----------------- keyword.declaration.purebasic
EndWith
; <------- keyword.declaration.purebasic
Enumeration
; <----------- keyword.declaration.purebasic
EnumerationBinary
; <----------------- keyword.declaration.purebasic
Extends
; <------- keyword.declaration.purebasic
FakeReturn
; <---------- keyword.control.flow.purebasic
For
; <--- keyword.control.loop.purebasic
ForEach
; <------- keyword.control.loop.purebasic
ForEver
; <------- keyword.control.loop.purebasic
Global
; <------ keyword.other.purebasic
Gosub
; <----- keyword.control.flow.purebasic
Goto
; <---- keyword.control.flow.purebasic
If
; <-- keyword.control.conditional.purebasic
Import
; <------ keyword.control.import.purebasic
ImportC
; <------- keyword.control.import.purebasic
IncludeBinary
; <------------- keyword.control.import.purebasic
IncludeFile
; <----------- keyword.control.import.purebasic
IncludePath
; <----------- keyword.control.import.purebasic
Interface
; <--------- keyword.declaration.purebasic
List
; <---- keyword.other.purebasic
Macro
; <----- keyword.declaration.purebasic
MacroExpandedCount
; <------------------ keyword.control.directive.purebasic
Map
; <--- keyword.other.purebasic
Module
; <------ keyword.declaration.purebasic
NewList
; <------- keyword.other.purebasic
NewMap
; <------ keyword.other.purebasic
Next
; <---- keyword.control.loop.purebasic
Not
; <--- keyword.operator.logical.purebasic
Or
; <-- keyword.operator.logical.purebasic
Procedure
; <--------- keyword.declaration.purebasic
ProcedureC
; <---------- keyword.declaration.purebasic
ProcedureCDLL
; <------------- keyword.declaration.purebasic
ProcedureDLL
; <------------ keyword.declaration.purebasic
ProcedureReturn
; <--------------- keyword.control.flow.purebasic
Protected
; <--------- keyword.other.purebasic
Prototype
; <--------- keyword.declaration.purebasic
PrototypeC
; <---------- keyword.declaration.purebasic
Read
; <---- keyword.other.purebasic
ReDim
; <----- keyword.other.purebasic
Repeat
; <------ keyword.control.loop.purebasic
Restore
; <------- keyword.other.purebasic
Return
; <------ keyword.control.flow.purebasic
Runtime
; <------- keyword.other.purebasic
Select
; <------ keyword.control.conditional.purebasic
Shared
; <------ keyword.other.purebasic
Static
; <------ keyword.other.purebasic
Step
; <---- keyword.control.loop.purebasic
Structure
; <--------- keyword.declaration.purebasic
StructureUnion
; <-------------- keyword.declaration.purebasic
Swap
; <---- keyword.other.purebasic
Threaded
; <-------- keyword.other.purebasic
To
; <-- keyword.control.loop.purebasic
UndefineMacro
; <------------- keyword.control.directive.purebasic
Until
; <----- keyword.control.loop.purebasic
UnuseModule
; <----------- keyword.control.import.purebasic
UseModule
; <--------- keyword.control.import.purebasic
Wend
; <---- keyword.control.loop.purebasic
While
; <----- keyword.control.loop.purebasic
With
; <---- keyword.declaration.purebasic
XIncludeFile
; <------------ keyword.control.import.purebasic
XOr
; <--- keyword.operator.logical.purebasic
; The same words in other letter cases
endif
; <----- keyword.control.conditional.purebasic
PROCEDURERETURN
; <--------------- keyword.control.flow.purebasic
xincludefile
; <------------ keyword.control.import.purebasic
