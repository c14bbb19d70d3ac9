XIncludeFile "lib/Lexer.pbi"

; Recursive descent:  expression = term {("+"|"-") term}
;                     term       = factor {("*"|"/") factor}
;                     factor     = number | "(" expression ")" | "-" factor
Class Parser
  Private *lex.Lexer

  Public Method Init(text$)
    This\lex = NewObject.Lexer(text$)
  EndMethod

  Public Method Release()
    This\lex = FreeObject
  EndMethod

  Public Method.i Evaluate()
    MethodReturn This\Expression()
  EndMethod

  Method.i Expression()
    Protected value.i = This\Term()
    Protected op$
    Repeat
      op$ = This\lex\Peek()
      If op$ = "+"
        This\lex\Take() : value + This\Term()
      ElseIf op$ = "-"
        This\lex\Take() : value - This\Term()
      Else
        Break
      EndIf
    ForEver
    MethodReturn value
  EndMethod

  Method.i Term()
    Protected value.i = This\Factor()
    Repeat
      Select This\lex\Peek()
        Case "*"
          This\lex\Take()
          value * This\Factor()
        Case "/"
          This\lex\Take()
          value / This\Factor()
        Default
          Break
      EndSelect
    ForEver
    MethodReturn value
  EndMethod

  Method.i Factor()
    Protected c$ = This\lex\Peek(), value.i
    If c$ = "("
      This\lex\Take()
      value = This\Expression()
      This\lex\Take() ; the ")"
    ElseIf c$ = "-"
      This\lex\Take()
      value = -This\Factor()
    Else
      value = This\lex\Number()
    EndIf
    MethodReturn value
  EndMethod
EndClass
