'use strict';
// The language configuration's regular expressions on PureBasic lines, read
// as VS Code reads them (a string, or a pattern with flags).
const test = require('node:test');
const assert = require('node:assert');
const path = require('path');
const config = require(path.join(__dirname, '..', 'language-configuration.json'));

function regex(value) {
  return typeof value === 'string' ? new RegExp(value) : new RegExp(value.pattern, value.flags || '');
}

test('the word under the cursor keeps *p, #X, name$ and numbers whole', () => {
  const word = new RegExp(config.wordPattern, 'g');
  const cases = [
    ['*p\\x = #PB_Any + name$ * 2', ['*p', 'x', '#PB_Any', 'name$', '2']],
    ['Define *log.Log = NewObject.Log()', ['Define', '*log', 'Log', 'NewObject', 'Log']],
    ['a = $FF + %1010 - 3.5e2', ['a', '$FF', '%1010', '3.5e2']],
    ['#Name$ = "x"', ['#Name$', 'x']],
  ];
  for (const [line, words] of cases) assert.deepStrictEqual(line.match(word), words, line);
});

test('folding: blocks and ;{ ;} markers open and close, one-line blocks do not', () => {
  const start = regex(config.folding.markers.start);
  const end = regex(config.folding.markers.end);
  const starts = ['Procedure.i Add(a, b)', '  If x > 1', 'Class Shape', 'singleton class Log', 'Public Method.d Area()',
    'ForEach items()', 'CompilerIf #PB_Compiler_OS', 'DeclareModule Shapes', 'BeginPublic', ';{ region', 'Repeat'];
  const ends = ['EndProcedure', '  EndIf', 'EndClass', 'endmethod', 'Next i', 'Until x', 'ForEver', 'EndPublic', ';}', 'CompilerEndIf'];
  const neither = ['If x : y = 1 : EndIf', 'Structure P : x.i : EndStructure', 'Declare.i Add(a, b)', 'ProcedureReturn 1',
    'x = 1 ; If', 'Debug "Class"', 'Abstract.d Area()', 'EndMethodology = 1', 'MethodReturn 2', 'Prototype.i Call()'];
  for (const line of starts) assert.ok(start.test(line) && !end.test(line), `opens: ${line}`);
  for (const line of ends) assert.ok(end.test(line) && !start.test(line), `closes: ${line}`);
  for (const line of neither) assert.ok(!start.test(line) && !end.test(line), `neither: ${line}`);
});

test('indentation: block openers and middle words indent, closers and middle words outdent', () => {
  const increase = regex(config.indentationRules.increaseIndentPattern);
  const decrease = regex(config.indentationRules.decreaseIndentPattern);
  for (const line of ['If a', 'Else', 'Case 1', 'Method Run()', 'While x', 'Select y']) assert.ok(increase.test(line), line);
  for (const line of ['EndIf', 'Else', 'Case 1', 'EndMethod', 'Wend', 'EndSelect']) assert.ok(decrease.test(line), line);
  for (const line of ['If a : EndIf', 'x = 1', 'Debug "If"']) assert.ok(!increase.test(line), line);
});

test('comments, brackets and pairs are those of PureBasic', () => {
  assert.strictEqual(config.comments.lineComment, ';');
  assert.deepStrictEqual(config.brackets, [['(', ')'], ['[', ']'], ['{', '}']]);
  const pairs = config.autoClosingPairs.map((p) => p.open + p.close);
  assert.deepStrictEqual(pairs, ['()', '[]', '{}', '""', "''"]);
});
