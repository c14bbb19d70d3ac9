-- End-to-end: Neovim's own LSP client, set up by the README's snippet as a
-- user would paste it into init.lua, attached to quorbelix-lsp on a small
-- project with an include file. Checks the file type, omnifunc and keys the
-- snippet sets, completes behind "*shape\" through the omnifunc, hovers
-- with K, goes to a member declared in the include file with gd (the one
-- client reused there), reads the diagnostics of a source with an error,
-- asks for the references of a class and a method and renames the method
-- with the snippet's key and the class by request, the edits applied to
-- both files. Run by ctest as
--   QBLX_LSP=path/to/quorbelix-lsp QBLX_README=path/to/README.md \
--     nvim --headless -u NONE -i NONE -n -c "luafile neovim_test.lua"
-- The snippet is the Lua block after the line "<!-- neovim-snippet -->" in
-- the README, run unchanged except that its one "quorbelix-lsp" (the command
-- a user has on PATH) becomes the built program's full path.
local server = os.getenv("QBLX_LSP")
local failures = {}

local function check(condition, what)
  if not condition then table.insert(failures, what) end
end

local function finish()
  if #failures == 0 then
    io.stdout:write("neovim_test: all checks passed\n")
    vim.cmd("qall!")
  else
    io.stderr:write("neovim_test: " .. table.concat(failures, "\n              ") .. "\n")
    vim.cmd("cquit 1")
  end
end

local root = vim.fn.tempname()
vim.fn.mkdir(root .. "/lib", "p")
local function write(name, lines)
  local file = assert(io.open(root .. "/" .. name, "w"))
  file:write(table.concat(lines, "\n") .. "\n")
  file:close()
end
write("lib/Shapes.pbi", {
  "Class Shape",
  "  Public Width.d",
  "  Public Method Draw()",
  "  EndMethod",
  "EndClass",
})
write("Main.pb", {
  'XIncludeFile "lib/Shapes.pbi"',
  "*shape.Shape = NewObject.Shape()",
  "*shape\\",
  "*other.Shape = NewObject.Shap()",
  "*shape\\Draw()",
})

-- The README's snippet.
local function readme_snippet()
  local file = assert(io.open(os.getenv("QBLX_README"), "r"))
  local text = file:read("*a")
  file:close()
  local after_marker = text:match("<!%-%- neovim%-snippet %-%->%s*\n(.*)")
  local block = after_marker and after_marker:match("^```lua\n(.-\n)```")
  return block
end
local snippet = readme_snippet()
check(snippet ~= nil, "no Lua block right after <!-- neovim-snippet --> in the README")
local uses = 0
snippet = (snippet or ""):gsub('"quorbelix%-lsp"', function()
  uses = uses + 1
  return string.format("%q", server)
end)
check(uses == 1, "the snippet should name \"quorbelix-lsp\" once, not " .. uses .. " times")
local chunk, problem = loadstring(snippet, "README snippet")
check(chunk ~= nil, "the snippet does not load: " .. tostring(problem))
if chunk then
  local ran, error_text = pcall(chunk)
  check(ran, "the snippet fails: " .. tostring(error_text))
end
if #failures > 0 then finish() end

-- Started inside lib/ of a project under version control: the server's
-- root is still the project's folder, so rename reaches Main.pb.
vim.fn.mkdir(root .. "/.git", "p")
vim.cmd("cd " .. vim.fn.fnameescape(root .. "/lib"))
vim.cmd("edit " .. root .. "/Main.pb")
local buf = vim.api.nvim_get_current_buf()
-- The initialized clients named quorbelix attached to a buffer.
local function quorbelix_clients(bufnr)
  local attached = vim.lsp.get_clients and vim.lsp.get_clients({ bufnr = bufnr })
                   or vim.lsp.buf_get_clients(bufnr)
  local found = {}
  for _, client in pairs(attached) do
    if client.name == "quorbelix" then table.insert(found, client) end
  end
  return found
end
local client = nil
vim.wait(20000, function()
  client = quorbelix_clients(buf)[1]
  return client ~= nil
end, 20)
check(client ~= nil, "Main.pb: no initialized client named quorbelix attached")
if not client then finish() end
check(client.config.root_dir == root, "root: " .. tostring(client.config.root_dir))
local uri = vim.uri_from_bufnr(buf)

-- The diagnostics of the source with an error.
local diagnostics = {}
vim.wait(20000, function()
  diagnostics = vim.diagnostic.get(buf)
  return #diagnostics > 0
end, 20)
check(#diagnostics == 1, "expected one diagnostic, got " .. #diagnostics)
if diagnostics[1] then
  check(diagnostics[1].message == "Class not found: Shap", "diagnostic: " .. diagnostics[1].message)
  check(diagnostics[1].lnum == 3, "diagnostic line " .. diagnostics[1].lnum)
end

-- What the snippet sets in the buffer it attaches to.
check(vim.bo[buf].filetype == "purebasic", "filetype: " .. vim.bo[buf].filetype)

-- Colour from the package's syntax file (editors/vim on the runtime path, as
-- the package installs it into Neovim's site folder): Neovim 0.7 has none of
-- its own and cannot use the server's semantic tokens.
local editors_vim = vim.fn.fnamemodify(os.getenv("QBLX_README"), ":p:h") .. "/editors/vim"
vim.opt.runtimepath:append(editors_vim)
vim.cmd("syntax on")
vim.cmd("edit " .. root .. "/lib/Shapes.pbi")
local syntax_buf = vim.api.nvim_get_current_buf()
vim.cmd("runtime ftdetect/purebasic.vim")
vim.cmd("doautocmd BufRead")
check(vim.bo[syntax_buf].filetype == "purebasic", "ftdetect: filetype " .. vim.bo[syntax_buf].filetype)
local function group_at(line, column)
  return vim.fn.synIDattr(vim.fn.synID(line, column, 1), "name")
end
check(group_at(1, 1) == "purebasicClassKeyword", "Class: " .. group_at(1, 1))
check(group_at(3, 10) == "purebasicClassKeyword", "Method: " .. group_at(3, 10))
check(group_at(2, 15) == "purebasicType", ".d: " .. group_at(2, 15))
vim.cmd("buffer " .. buf)
check(vim.bo[buf].omnifunc == "v:lua.vim.lsp.omnifunc", "omnifunc: " .. vim.bo[buf].omnifunc)
for _, lhs in ipairs({ "K", "gd", "gr", "\\rn" }) do
  check(vim.fn.maparg(lhs, "n") ~= "", "no normal-mode key " .. lhs)
end

-- Keys typed as a user types them, the snippet's mappings included.
local function type_keys(keys)
  vim.api.nvim_feedkeys(vim.api.nvim_replace_termcodes(keys, true, false, true), "mx", false)
end

-- Completion behind "*shape\" through the buffer's omnifunc, which fills
-- the insert-mode menu once the answer comes (the menu itself is caught).
-- In insert mode the cursor may stand after the line's last character.
vim.o.virtualedit = "onemore"
vim.api.nvim_win_set_cursor(0, { 3, 7 })
local menu = nil
local real_mode, real_complete = vim.fn.mode, vim.fn.complete
vim.fn.mode = function() return "i" end
vim.fn.complete = function(_, items) menu = items end
vim.lsp.omnifunc(0, "")
vim.wait(20000, function() return menu ~= nil end, 20)
vim.fn.mode, vim.fn.complete = real_mode, real_complete
vim.o.virtualedit = ""
local labels = {}
for _, item in ipairs(menu or {}) do table.insert(labels, item.word) end
check(table.concat(labels, ",") == "Width,Draw", "completion: " .. table.concat(labels, ","))

-- K on the type of *shape: a floating window with the class.
vim.api.nvim_win_set_cursor(0, { 2, 9 })
type_keys("K")
local hover = nil
vim.wait(20000, function()
  for _, win in ipairs(vim.api.nvim_list_wins()) do
    if vim.api.nvim_win_get_config(win).relative ~= "" then
      hover = table.concat(vim.api.nvim_buf_get_lines(vim.api.nvim_win_get_buf(win), 0, -1, false), "\n")
      return true
    end
  end
  return false
end, 20)
check(hover and hover:find("Shape", 1, true), "hover: " .. tostring(hover))
for _, win in ipairs(vim.api.nvim_list_wins()) do
  if vim.api.nvim_win_get_config(win).relative ~= "" then vim.api.nvim_win_close(win, true) end
end

-- gd on Draw: the include file, on the line that declares it, with the
-- one client of Main.pb.
vim.api.nvim_win_set_cursor(0, { 5, 9 })
type_keys("gd")
local shapes = root .. "/lib/Shapes.pbi"
vim.wait(20000, function() return vim.api.nvim_buf_get_name(0) == shapes end, 20)
check(vim.api.nvim_buf_get_name(0) == shapes, "gd went to " .. vim.api.nvim_buf_get_name(0))
check(vim.api.nvim_win_get_cursor(0)[1] == 3, "gd line " .. vim.api.nvim_win_get_cursor(0)[1])
local include_clients = quorbelix_clients(vim.api.nvim_get_current_buf())
check(#include_clients == 1 and include_clients[1].id == client.id,
      "Shapes.pbi: " .. #include_clients .. " clients, not the one of Main.pb")
vim.api.nvim_set_current_buf(buf)

-- The references of Shape: its declaration in the include file and the
-- types and NewObject of the source, not the misspelt "Shap".
local function places(result)
  local out = {}
  for _, location in ipairs(result or {}) do
    local file = vim.fn.fnamemodify(vim.uri_to_fname(location.uri), ":t")
    table.insert(out, file .. ":" .. location.range.start.line .. ":" .. location.range.start.character)
  end
  table.sort(out)
  return table.concat(out, " ")
end
local references = client.request_sync("textDocument/references", {
  textDocument = { uri = uri },
  position = { line = 1, character = 9 },
  context = { includeDeclaration = true },
}, 20000, buf)
check(references and places(references.result) == "Main.pb:1:25 Main.pb:1:7 Main.pb:3:7 Shapes.pbi:0:6",
      "references: " .. vim.inspect(references))

-- A keyword is refused with the reason.
local refused = client.request_sync("textDocument/rename", {
  textDocument = { uri = uri },
  position = { line = 1, character = 9 },
  newName = "EndIf",
}, 20000, buf)
check(refused and refused.err and refused.err.message == '"EndIf" is a keyword, not a name',
      "refused rename: " .. vim.inspect(refused))

-- The references of the method Draw: the call and the declaration.
local draws = client.request_sync("textDocument/references", {
  textDocument = { uri = uri },
  position = { line = 4, character = 9 },
  context = { includeDeclaration = true },
}, 20000, buf)
check(draws and places(draws.result) == "Main.pb:4:7 Shapes.pbi:2:16",
      "references of Draw: " .. vim.inspect(draws))

-- Rename the method Draw into Paint, then the class Shape into Figure: the
-- edits are applied to the open source and to
-- the include file, which Neovim loads into a buffer of its own.
local function rename(line, character, new_name)
  local answer = client.request_sync("textDocument/rename", {
    textDocument = { uri = uri },
    position = { line = line, character = character },
    newName = new_name,
  }, 20000, buf)
  check(answer and answer.result and answer.result.changes, "rename: " .. vim.inspect(answer))
  if answer and answer.result then
    vim.lsp.util.apply_workspace_edit(answer.result, client.offset_encoding)
  end
end
-- The method through the snippet's key, the name given at its prompt.
local real_input = vim.ui.input
vim.ui.input = function(_, on_confirm) on_confirm("Paint") end
vim.api.nvim_win_set_cursor(0, { 5, 9 })
type_keys("\\rn")
vim.wait(20000, function() return vim.api.nvim_buf_get_lines(buf, 4, 5, false)[1] == "*shape\\Paint()" end, 20)
vim.ui.input = real_input
rename(3, 9, "Figure")
local main_lines = vim.api.nvim_buf_get_lines(buf, 0, -1, false)
check(main_lines[2] == "*shape.Figure = NewObject.Figure()", "renamed source: " .. main_lines[2])
check(main_lines[4] == "*other.Figure = NewObject.Shap()", "renamed source: " .. main_lines[4])
check(main_lines[5] == "*shape\\Paint()", "renamed source: " .. main_lines[5])
local include = vim.fn.bufnr(root .. "/lib/Shapes.pbi")
local include_lines = include >= 0 and vim.api.nvim_buf_get_lines(include, 0, -1, false) or {}
check(include_lines[1] == "Class Figure" and include_lines[3] == "  Public Method Paint()",
      "renamed include file: " .. vim.inspect(include_lines))

vim.lsp.stop_client(client.id)
finish()
