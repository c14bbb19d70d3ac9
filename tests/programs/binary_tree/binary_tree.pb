; Binary search tree of words; Release frees the subtrees first
Class TreeNode
  Public key$
  Public *left.TreeNode
  Public *right.TreeNode

  Public Method Init(key$)
    This\key$ = key$
  EndMethod

  Public Method Insert(key$)
    If key$ < This\key$
      If This\left : This\left\Insert(key$) : Else : This\left = NewObject.TreeNode(key$) : EndIf
    ElseIf key$ > This\key$
      If This\right : This\right\Insert(key$) : Else : This\right = NewObject.TreeNode(key$) : EndIf
    EndIf
  EndMethod

  Public Method.s InOrder()
    Protected text$
    If This\left : text$ = This\left\InOrder() + " " : EndIf
    text$ + This\key$
    If This\right : text$ + " " + This\right\InOrder() : EndIf
    MethodReturn text$
  EndMethod

  Public Method.i Height()
    Protected l.i, r.i
    If This\left : l = This\left\Height() : EndIf
    If This\right : r = This\right\Height() : EndIf
    If l > r : MethodReturn l + 1 : EndIf
    MethodReturn r + 1
  EndMethod

  Public Method.i Contains(key$)
    If key$ = This\key$ : MethodReturn #True : EndIf
    If key$ < This\key$
      If This\left : MethodReturn This\left\Contains(key$) : EndIf
    ElseIf This\right
      MethodReturn This\right\Contains(key$)
    EndIf
    MethodReturn #False
  EndMethod

  Public Method Release()
    If This\left : This\left = FreeObject : EndIf
    If This\right : This\right = FreeObject : EndIf
    Debug "free " + This\key$
  EndMethod
EndClass

Define *root.TreeNode = NewObject.TreeNode("mango")
Define word$, i
For i = 1 To 6
  word$ = StringField("apple,pear,banana,kiwi,zucchini,cherry", i, ",")
  *root\Insert(word$)
Next
*root\Insert("kiwi") ; already there
Debug *root\InOrder()
Debug "height " + Str(*root\Height())
Debug "kiwi? " + Str(*root\Contains("kiwi")) + ", grape? " + Str(*root\Contains("grape"))
Debug "leftmost: " + *root\left\key$
*root = FreeObject
