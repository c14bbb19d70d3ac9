; A recursive-descent parser for arithmetic: the syntax tree's nodes are
; objects in three levels of classes (Node > Binary > Sum/Product/Power),
; each level overriding Eval and Show, and a singleton counts every node
; the parser makes.
EnableExplicit

Singleton Class Counter
  Protect nodes.i
  Public Method Made()
    This\nodes + 1
  EndMethod
  Public Method.i Total()
    MethodReturn This\nodes
  EndMethod
EndClass

Class Node
  Public Method.d Eval()
    MethodReturn 0
  EndMethod
  Public Method.s Show()
    MethodReturn "?"
  EndMethod
  Public Method Init()
    Protected *count.Counter = NewObject.Counter()
    *count\Made()
  EndMethod
EndClass

Class Number Extends Node
  Public value.d
  Public Method Init(value.d)
    Parent\Init()
    This\value = value
  EndMethod
  Public Method.d Eval()
    MethodReturn This\value
  EndMethod
  Public Method.s Show()
    MethodReturn StrD(This\value, 0)
  EndMethod
EndClass

Class Binary Extends Node
  Public *left.Node
  Public *right.Node
  Public Method Init(*left.Node, *right.Node)
    Parent\Init()
    This\left = *left
    This\right = *right
  EndMethod
  Public Method.s Symbol()
    MethodReturn "?"
  EndMethod
  Public Method.s Show()
    MethodReturn "(" + This\left\Show() + " " + This\Symbol() + " " + This\right\Show() + ")"
  EndMethod
EndClass

Class Sum Extends Binary
  Public minus.i
  Public Method.s Symbol()
    If This\minus : MethodReturn "-" : EndIf
    MethodReturn "+"
  EndMethod
  Public Method.d Eval()
    If This\minus : MethodReturn This\left\Eval() - This\right\Eval() : EndIf
    MethodReturn This\left\Eval() + This\right\Eval()
  EndMethod
EndClass

Class Product Extends Binary
  Public Method.s Symbol()
    MethodReturn "*"
  EndMethod
  Public Method.d Eval()
    MethodReturn This\left\Eval() * This\right\Eval()
  EndMethod
EndClass

Class Power Extends Product
  Public Method.s Symbol()
    MethodReturn "^"
  EndMethod
  Public Method.d Eval()
    MethodReturn Pow(This\left\Eval(), This\right\Eval())
  EndMethod
  Public Method.s Show()
    MethodReturn Parent\Show() + "!"
  EndMethod
EndClass

Global text$, at.i

Procedure.s Peek()
  While Mid(text$, at, 1) = " " : at + 1 : Wend
  ProcedureReturn Mid(text$, at, 1)
EndProcedure

Declare Expression()

Procedure Factor()
  Protected *node.Node, start.i
  If Peek() = "("
    at + 1
    *node = Expression()
    Peek() : at + 1  ; the ")"
    ProcedureReturn *node
  EndIf
  start = at
  While FindString("0123456789", Mid(text$, at, 1)) And at <= Len(text$) : at + 1 : Wend
  Protected *number.Number = NewObject.Number(ValD(Mid(text$, start, at - start)))
  ProcedureReturn *number
EndProcedure

Procedure Powers()
  Protected *node.Node = Factor()
  If Peek() = "^"
    at + 1
    Protected *power.Power = NewObject.Power(*node, Powers())
    ProcedureReturn *power
  EndIf
  ProcedureReturn *node
EndProcedure

Procedure Term()
  Protected *node.Node = Powers(), *product.Product
  While Peek() = "*"
    at + 1
    *product = NewObject.Product(*node, Powers())
    *node = *product
  Wend
  ProcedureReturn *node
EndProcedure

Procedure Expression()
  Protected *node.Node = Term(), *sum.Sum, op$
  op$ = Peek()
  While op$ = "+" Or op$ = "-"
    at + 1
    *sum = NewObject.Sum(*node, Term())
    *sum\minus = Bool(op$ = "-")
    *node = *sum
    op$ = Peek()
  Wend
  ProcedureReturn *node
EndProcedure

Procedure Evaluate(source$)
  text$ = source$ : at = 1
  Protected *tree.Node = Expression()
  Debug *tree\Show() + " = " + StrD(*tree\Eval(), 2)
EndProcedure

Evaluate("1 + 2 * 3")
Evaluate("(1 + 2) * 3 - 4")
Evaluate("2 ^ 3 ^ 2 - 10 * (2 + 3)")
Define *count.Counter = NewObject.Counter()
Debug Str(*count\Total()) + " nodes"
