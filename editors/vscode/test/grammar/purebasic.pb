; SYNTAX TEST "source.purebasic" "PureBasic itself: literals, declarations, directives"
; If EndIf Procedure "not a string" $FF
; <------------------------------------- comment.line.semicolon.purebasic
; ^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^^ - keyword.control.conditional.purebasic keyword.declaration.purebasic string.quoted.double.purebasic constant.numeric.hex.purebasic
x = $1F + %1010 + 3.25e2 + 42 + 'A'
;   ^^^ constant.numeric.hex.purebasic
;         ^^^^^ constant.numeric.binary.purebasic
;                 ^^^^^^ constant.numeric.decimal.purebasic
;                          ^^ constant.numeric.decimal.purebasic
;                               ^^^ string.quoted.single.purebasic
r = a % 10 : p = a * b : q = *p\next
;     ^ keyword.operator.purebasic
;       ^^ constant.numeric.decimal.purebasic
;                  ^ keyword.operator.purebasic
;                    ^ - variable.other.pointer.purebasic
;                            ^^ variable.other.pointer.purebasic
s$ = "If ; EndIf" + ~"tab\there\"" + #PB_Any + #Name$
;    ^^^^^^^^^^^^ string.quoted.double.purebasic
;     ^^^^^^^^^^ - keyword.control.conditional.purebasic comment.line.semicolon.purebasic
;                   ^^^^^^^^^^^^^^ string.quoted.double.escaped.purebasic
;                        ^^ constant.character.escape.purebasic
;                              ^^ constant.character.escape.purebasic
;                                    ^^^^^^^ constant.other.purebasic
;                                              ^^^^^^ constant.other.purebasic
Procedure.s Greet(*who.Person, name.s = "x")
; <--------- keyword.declaration.purebasic
;        ^ punctuation.separator.type.purebasic
;         ^ storage.type.purebasic
;           ^^^^^ entity.name.function.purebasic
;                 ^^^^ variable.other.pointer.purebasic
;                      ^^^^^^ storage.type.purebasic
;                                   ^ storage.type.purebasic
  ProcedureReturn UCase(name)
; ^^^^^^^^^^^^^^^ keyword.control.flow.purebasic
;                 ^^^^^ entity.name.function.call.purebasic
EndProcedure
; <------------ keyword.declaration.purebasic
Structure Point Extends Base
; <--------- keyword.declaration.purebasic
;         ^^^^^ entity.name.type.purebasic
;               ^^^^^^^ keyword.declaration.purebasic
;                       ^^^^ entity.other.inherited-class.purebasic
EndStructure
DeclareModule Shapes : EndDeclareModule : UseModule Shapes : x = Shapes::Area()
; <------------- keyword.declaration.purebasic
;             ^^^^^^ entity.name.namespace.purebasic
;                      ^^^^^^^^^^^^^^^^ keyword.declaration.purebasic
;                                         ^^^^^^^^^ keyword.control.import.purebasic
;                                                   ^^^^^^ entity.name.namespace.purebasic
;                                                                ^^^^^^ entity.name.namespace.purebasic
;                                                                      ^^ punctuation.accessor.module.purebasic
CompilerIf #PB_Compiler_OS = #PB_OS_Windows : XIncludeFile "lib\win.pbi" : CompilerEndIf
; <---------- keyword.control.directive.purebasic
;          ^^^^^^^^^^^^^^^ constant.other.purebasic
;                                             ^^^^^^^^^^^^ keyword.control.import.purebasic
;                                                          ^^^^^^^^^^^^^ string.quoted.double.purebasic
;                                                                          ^^^^^^^^^^^^^ keyword.control.directive.purebasic
For i = 1 To 10 Step 2 : If i And Not j : Break : EndIf : Next
; <--- keyword.control.loop.purebasic
;         ^^ keyword.control.loop.purebasic
;                      ^ punctuation.separator.statement.purebasic
;                        ^^ keyword.control.conditional.purebasic
;                             ^^^ keyword.operator.logical.purebasic
;                                 ^^^ keyword.operator.logical.purebasic
;                                                         ^^^^ keyword.control.loop.purebasic
Start:
; <----- entity.name.label.purebasic
Define.Point origin : Global NewList items.s() : Dim grid.l(10)
; <------ keyword.other.purebasic
;      ^^^^^ storage.type.purebasic
;                     ^^^^^^ keyword.other.purebasic
;                            ^^^^^^^ keyword.other.purebasic
;                                          ^ storage.type.purebasic
;                                                ^^^ keyword.other.purebasic
