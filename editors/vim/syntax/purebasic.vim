" Vim syntax file
" Language: PureBasic with the classes of Quorbelix
" Files:    *.pb, *.pbi (see ftdetect/purebasic.vim)
"
" Colours the keywords of PureBasic and of the toolset (Class, Method, This,
" NewObject ...), strings, numbers, #constants, comments and type suffixes.
" Vim 8 and Neovim 0.5 or later; Neovim 0.7, which cannot use the language
" server's semantic tokens, takes its colours from here.

if exists("b:current_syntax")
  finish
endif

let s:cpo_save = &cpo
set cpo&vim

" PureBasic compares its words without regard to letter case.
syn case ignore

syn keyword purebasicKeyword Align And Array As Break CallDebugger Case
syn keyword purebasicKeyword CompilerCase CompilerDefault CompilerElse
syn keyword purebasicKeyword CompilerElseIf CompilerEndIf CompilerEndSelect
syn keyword purebasicKeyword CompilerError CompilerIf CompilerSelect
syn keyword purebasicKeyword CompilerWarning Continue Data DataSection Debug
syn keyword purebasicKeyword DebugLevel Declare DeclareC DeclareCDLL
syn keyword purebasicKeyword DeclareDLL DeclareModule Default Define Dim
syn keyword purebasicKeyword DisableASM DisableDebugger DisableExplicit Else
syn keyword purebasicKeyword ElseIf EnableASM EnableDebugger EnableExplicit
syn keyword purebasicKeyword End EndDataSection EndDeclareModule
syn keyword purebasicKeyword EndEnumeration EndIf EndImport EndInterface
syn keyword purebasicKeyword EndMacro EndModule EndProcedure EndSelect
syn keyword purebasicKeyword EndStructure EndStructureUnion EndWith
syn keyword purebasicKeyword Enumeration EnumerationBinary Extends FakeReturn
syn keyword purebasicKeyword For ForEach ForEver Global Gosub Goto If Import
syn keyword purebasicKeyword ImportC IncludeBinary IncludeFile IncludePath
syn keyword purebasicKeyword Interface List Macro MacroExpandedCount Map
syn keyword purebasicKeyword Module NewList NewMap Next Not Or Procedure
syn keyword purebasicKeyword ProcedureC ProcedureCDLL ProcedureDLL
syn keyword purebasicKeyword ProcedureReturn Protected Prototype PrototypeC
syn keyword purebasicKeyword Read ReDim Repeat Restore Return Runtime Select
syn keyword purebasicKeyword Shared Static Step Structure StructureUnion Swap
syn keyword purebasicKeyword Threaded To UndefineMacro Until UnuseModule
syn keyword purebasicKeyword UseModule Wend While With XIncludeFile XOr

syn keyword purebasicClassKeyword Singleton Class EndClass Abstract Private
syn keyword purebasicClassKeyword BeginPrivate EndPrivate Protect BeginProtect
syn keyword purebasicClassKeyword EndProtect Public BeginPublic EndPublic
syn keyword purebasicClassKeyword Method Parent MethodReturn EndMethod This
syn keyword purebasicClassKeyword NewObject FreeObject

syn match purebasicConstant "#\h\w*\$\="
syn match purebasicNumber "\<\d\+\(\.\d*\)\=\([eE][-+]\=\d\+\)\="
syn match purebasicNumber "\$\x\+"
syn match purebasicNumber "%[01]\+"
syn match purebasicType "\.\(s{\d\+}\|[abcdfilqsuw]\)\>"
syn match purebasicPointer "\*\h\w*"
syn region purebasicString start=+"+ end=+"+ oneline
syn region purebasicString start=+\~"+ skip=+\\.+ end=+"+ oneline
syn region purebasicCharacter start=+'+ end=+'+ oneline
syn match purebasicComment ";.*$" contains=purebasicTodo,@Spell
syn keyword purebasicTodo contained TODO FIXME XXX

hi def link purebasicKeyword Statement
hi def link purebasicClassKeyword Structure
hi def link purebasicConstant Constant
hi def link purebasicNumber Number
hi def link purebasicType Type
hi def link purebasicPointer Identifier
hi def link purebasicString String
hi def link purebasicCharacter Character
hi def link purebasicComment Comment
hi def link purebasicTodo Todo

let b:current_syntax = "purebasic"

let &cpo = s:cpo_save
unlet s:cpo_save
