; Undo and redo for a one-line text editor
Class Editor
  Public text$
  Public Method Insert(position.i, s$)
    This\text$ = Left(This\text$, position) + s$ + Mid(This\text$, position + 1)
  EndMethod
  Public Method.s Remove(position.i, length.i)
    Protected removed$ = Mid(This\text$, position + 1, length)
    This\text$ = Left(This\text$, position) + Mid(This\text$, position + length + 1)
    MethodReturn removed$
  EndMethod
EndClass

Class Command
  Protect *editor.Editor
  Public Method Init(*editor.Editor)
    This\editor = *editor
  EndMethod
  Public Abstract Apply()
  Public Abstract Revert()
  Public Abstract.s Label()
EndClass

Class InsertCommand Extends Command
  position.i
  s$
  Public Method Init(*editor.Editor, position.i, s$)
    Parent\Init(*editor)
    This\position = position
    This\s$ = s$
  EndMethod
  Public Method Apply()
    This\editor\Insert(This\position, This\s$)
  EndMethod
  Public Method Revert()
    This\editor\Remove(This\position, Len(This\s$))
  EndMethod
  Public Method.s Label()
    MethodReturn "insert '" + This\s$ + "'"
  EndMethod
EndClass

Class DeleteCommand Extends Command
  position.i : length.i
  removed$
  Public Method Init(*editor.Editor, position.i, length.i)
    Parent\Init(*editor)
    This\position = position : This\length = length
  EndMethod
  Public Method Apply()
    This\removed$ = This\editor\Remove(This\position, This\length)
  EndMethod
  Public Method Revert()
    This\editor\Insert(This\position, This\removed$)
  EndMethod
  Public Method.s Label()
    MethodReturn "delete " + Str(This\length) + " at " + Str(This\position)
  EndMethod
EndClass

Class UndoStack
  Private List done.i()
  Private List undone.i()

  Public Method Run(*cmd.Command)
    *cmd\Apply()
    LastElement(This\done())
    AddElement(This\done())
    This\done() = *cmd
    This\ClearRedo()
  EndMethod

  Public Method.i Undo()
    Protected *cmd.Command
    If LastElement(This\done()) = 0 : MethodReturn #False : EndIf
    *cmd = This\done()
    DeleteElement(This\done())
    *cmd\Revert()
    LastElement(This\undone()) : AddElement(This\undone()) : This\undone() = *cmd
    Debug "undo " + *cmd\Label()
    MethodReturn #True
  EndMethod

  Public Method.i Redo()
    Protected *cmd.Command
    If LastElement(This\undone()) = 0 : MethodReturn #False : EndIf
    *cmd = This\undone()
    DeleteElement(This\undone())
    *cmd\Apply()
    LastElement(This\done()) : AddElement(This\done()) : This\done() = *cmd
    Debug "redo " + *cmd\Label()
    MethodReturn #True
  EndMethod

  Method ClearRedo()
    Protected *cmd.Command
    ForEach This\undone()
      *cmd = This\undone()
      *cmd = FreeObject
    Next
    ClearList(This\undone())
  EndMethod

  Public Method Release()
    Protected *cmd.Command
    This\ClearRedo()
    ForEach This\done()
      *cmd = This\done()
      *cmd = FreeObject
    Next
  EndMethod
EndClass

Define *ed.Editor = NewObject.Editor()
Define *history.UndoStack = NewObject.UndoStack()
*history\Run(NewObject.InsertCommand(*ed, 0, "Hello"))
*history\Run(NewObject.InsertCommand(*ed, 5, " World"))
*history\Run(NewObject.DeleteCommand(*ed, 0, 1))
*history\Run(NewObject.InsertCommand(*ed, 0, "J"))
Debug *ed\text$
*history\Undo()
Debug *ed\text$
*history\Undo()
Debug *ed\text$
*history\Redo()
Debug *ed\text$
*history\Undo() : *history\Undo() : *history\Undo()
Debug "[" + *ed\text$ + "]"
Debug Str(*history\Undo())
*history\Redo()
*history\Run(NewObject.InsertCommand(*ed, 5, "!"))
Debug Str(*history\Redo())
Debug *ed\text$
*history = FreeObject
*ed = FreeObject
