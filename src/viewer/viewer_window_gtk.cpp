/*
 * Builds and runs the Linux viewer window with GTK 3. Create makes an undecorated, always-on-top
 * dialog: a one-column tree view over a strip of three check boxes, styled from the palette.
 * ShowClassTree or ShowMemberList feeds TreeRows through Fill into a tree store, recording each
 * row's tree path in paths_ and its index in a hidden column so that selections map back to rows_.
 * Run places the window at the pointer and blocks in gtk_main until End quits it. Key, mouse,
 * focus and close handlers turn input into RowActions that Carry performs through the TempCopyRun,
 * and CurrentSettings is read after Run to save the boxes and the selection.
 */
#include "viewer/viewer_window_gtk.h"

#include <algorithm>
#include <cstdio>

#include "language/class_tree.h"
#include "language/cursor_analysis.h"
#include "language/row_choice.h"

namespace qblx {
namespace {

// Store columns: the row text, its index in rows_, a foreground colour string, and whether that
// colour applies; kColumns is their count.
enum Column : int { kTextColumn, kIndexColumn, kColourColumn, kColourSetColumn, kColumns };

constexpr int kWidth = 560;
constexpr int kHeight = 360;
// Delay before checking whether a focus loss really left the window.
constexpr guint kFocusCheckMs = 200;
constexpr const char* kBoxLabels[3] = {"Show Procedures", "Show Inheritance",
                                       "Show Public Objects Only"};

// "#RRGGBB" of a COLORREF (0x00BBGGRR).
std::string HexColour(uint32_t colour) {
  // Seven characters plus the terminator. The bytes are printed in reverse order, so 0x00332211
  // gives "#112233".
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF,
                (colour >> 16) & 0xFF);
  return text;
}

void SetChecked(GtkWidget* box, bool on) {
  gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(box), on ? TRUE : FALSE);
}
bool Checked(GtkWidget* box) { return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(box)); }

}  // namespace

// The store was created with its own reference, which the tree view does not take over, so it is
// released separately after the window.
GtkViewerWindow::~GtkViewerWindow() {
  if (window_) gtk_widget_destroy(window_);
  if (store_) g_object_unref(store_);
}

void GtkViewerWindow::Create(const ViewerSettings& settings, const EditorPalette& palette) {
  palette_ = palette;
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), ToUtf8(kViewerTitle).c_str());
  gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
  gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window_), TRUE);
  gtk_window_set_keep_above(GTK_WINDOW(window_), TRUE);
  // The handlers receive this object as user data, so it must outlive the window.
  g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKey), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(OnFocusIn), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(OnFocusOut), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);

  // The column types follow the Column enum in order.
  store_ = gtk_tree_store_new(kColumns, G_TYPE_STRING, G_TYPE_INT, G_TYPE_STRING, G_TYPE_BOOLEAN);
  tree_ = gtk_tree_view_new_with_model(GTK_TREE_MODEL(store_));
  gtk_tree_view_set_headers_visible(GTK_TREE_VIEW(tree_), FALSE);
  gtk_tree_view_set_enable_tree_lines(GTK_TREE_VIEW(tree_), TRUE);
  gtk_tree_view_set_enable_search(GTK_TREE_VIEW(tree_), FALSE);
  GtkCellRenderer* cell = gtk_cell_renderer_text_new();
  // A Pango font description, "Courier 10" with the defaults.
  const std::string font = ToUtf8(palette.fontName) + " " + std::to_string(palette.fontSize);
  g_object_set(cell, "font", font.c_str(), nullptr);
  // Binding foreground-set to the boolean column lets rows without a palette colour keep the
  // theme's text colour.
  gtk_tree_view_insert_column_with_attributes(
      GTK_TREE_VIEW(tree_), -1, "", cell, "text", kTextColumn, "foreground", kColourColumn,
      "foreground-set", kColourSetColumn, nullptr);
  g_signal_connect(tree_, "button-press-event", G_CALLBACK(OnButton), this);
  // Only unselected rows take the background, so the selection highlight stays visible; without a
  // background the theme's own is kept.
  if (palette.background) {
    const std::string css =
        "treeview.view:not(:selected) { background-color: " + HexColour(*palette.background) + "; }";
    GtkCssProvider* provider = gtk_css_provider_new();
    gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(tree_),
                                   GTK_STYLE_PROVIDER(provider),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    // The style context holds its own reference to the provider.
    g_object_unref(provider);
  }

  GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
  gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scrolled), GTK_SHADOW_IN);
  gtk_container_add(GTK_CONTAINER(scrolled), tree_);
  GtkWidget* strip = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
  // The states are applied before the toggled handlers are connected, so setting the saved states
  // does not rebuild the tree.
  for (size_t i = 0; i < boxes_.size(); ++i) {
    boxes_[i] = gtk_check_button_new_with_label(kBoxLabels[i]);
    gtk_box_pack_start(GTK_BOX(strip), boxes_[i], FALSE, FALSE, 6);
  }
  SetChecked(boxes_[0], settings.boxes.showProcedures);
  SetChecked(boxes_[1], settings.boxes.showInheritance);
  SetChecked(boxes_[2], settings.boxes.onlyPublic);
  for (GtkWidget* box : boxes_) g_signal_connect(box, "toggled", G_CALLBACK(OnBoxToggled), this);

  GtkWidget* column = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  gtk_box_pack_start(GTK_BOX(column), scrolled, TRUE, TRUE, 0);
  gtk_box_pack_start(GTK_BOX(column), strip, FALSE, FALSE, 0);
  // Undecorated: a frame shows where the window ends.
  GtkWidget* frame = gtk_frame_new(nullptr);
  gtk_frame_set_shadow_type(GTK_FRAME(frame), GTK_SHADOW_OUT);
  gtk_container_add(GTK_CONTAINER(frame), column);
  gtk_container_add(GTK_CONTAINER(window_), frame);
  // The window itself is shown later, by Run, once it has been placed.
  gtk_widget_show_all(frame);
}

void GtkViewerWindow::ShowMemberList(const TreeRows& rows) {
  // The member list has no check boxes and fills the window.
  memberList_ = true;
  // Hides the whole strip, the parent of all three boxes, so the scrolled tree takes the freed
  // height.
  gtk_widget_hide(gtk_widget_get_parent(boxes_[0]));
  Fill(rows);
}

void GtkViewerWindow::ShowClassTree(int selected) {
  // Rows are built from the boxes' current states, not from the saved ones.
  TreeRows rows = FillClassTree(run_.model(), Boxes());
  const int count = int(rows.rows.size());
  // An out-of-range selection falls back to the first row, or to none when the tree is empty: with
  // 5 rows, 7 becomes 0.
  rows.selected = selected >= 0 && selected < count ? selected : (count > 0 ? 0 : -1);
  Fill(rows);
}

void GtkViewerWindow::Fill(const TreeRows& rows) {
  // rows_ is kept so that the indices in the store and in paths_ refer to it.
  rows_ = rows;
  paths_.clear();
  gtk_tree_store_clear(store_);
  std::vector<GtkTreeIter> parents;  // the last row of each level
  for (size_t i = 0; i < rows_.rows.size(); ++i) {
    const TreeRow& row = rows_.rows[i];
    const size_t level = size_t(std::max(row.level, 0));
    // Drops deeper parents so that each row hangs under the last row one level up: levels 0, 1, 1,
    // 0 put rows 1 and 2 under row 0 and row 3 at the top. A level deeper than the stack attaches
    // to the deepest row so far, and a negative level counts as 0.
    parents.resize(std::min(parents.size(), level));
    GtkTreeIter iter;
    gtk_tree_store_append(store_, &iter, parents.empty() ? nullptr : &parents.back());
    // No palette colour means no foreground string and foreground-set false.
    const std::optional<uint32_t> colour = palette_.ColourOf(row.role);
    const std::string text = ToUtf8(row.text), hex = colour ? HexColour(*colour) : std::string();
    gtk_tree_store_set(store_, &iter, kTextColumn, text.c_str(), kIndexColumn, int(i),
                       kColourColumn, colour ? hex.c_str() : nullptr, kColourSetColumn,
                       colour ? TRUE : FALSE, -1);
    // Recorded right after appending; every later lookup by row index goes through this path.
    gchar* path = gtk_tree_model_get_string_from_iter(GTK_TREE_MODEL(store_), &iter);
    paths_.emplace_back(path);
    g_free(path);
    parents.push_back(iter);
  }
  // All rows start expanded before the selection is applied.
  gtk_tree_view_expand_all(GTK_TREE_VIEW(tree_));
  Select(rows_.selected);
}

void GtkViewerWindow::Select(int index) {
  GtkTreeSelection* selection = gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_));
  // An out-of-range index, including -1, clears the selection.
  if (index < 0 || size_t(index) >= paths_.size()) {
    gtk_tree_selection_unselect_all(selection);
    return;
  }
  GtkTreePath* path = gtk_tree_path_new_from_string(paths_[size_t(index)].c_str());
  // Setting the cursor also selects the row.
  gtk_tree_view_set_cursor(GTK_TREE_VIEW(tree_), path, nullptr, FALSE);
  gtk_tree_view_scroll_to_cell(GTK_TREE_VIEW(tree_), path, nullptr, FALSE, 0, 0);
  gtk_tree_path_free(path);
}

// Reads the row's index from the hidden column rather than from the path, so the result does not
// depend on the tree's shape; returns -1 when nothing is selected.
int GtkViewerWindow::SelectedIndex() const {
  GtkTreeModel* model = nullptr;
  GtkTreeIter iter;
  if (!gtk_tree_selection_get_selected(gtk_tree_view_get_selection(GTK_TREE_VIEW(tree_)), &model,
                                       &iter))
    return -1;
  int index = -1;
  gtk_tree_model_get(model, &iter, kIndexColumn, &index, -1);
  return index;
}

const TreeRow* GtkViewerWindow::SelectedRow() const {
  const int index = SelectedIndex();
  // Null when nothing is selected or when the stored index no longer fits rows_.
  return index >= 0 && size_t(index) < rows_.rows.size() ? &rows_.rows[size_t(index)] : nullptr;
}

// Insert and GoToLine first act through the TempCopyRun, then end the window with the action's
// save flag; Nothing leaves the window open.
void GtkViewerWindow::Carry(const RowAction& action) {
  switch (action.kind) {
    case RowAction::Kind::Nothing:
      return;
    case RowAction::Kind::Insert:
      run_.InsertIntoEditor(action.text);
      End(action.saveSettings);
      return;
    case RowAction::Kind::GoToLine:
      run_.GoToLine(action.line);
      End(action.saveSettings);
      return;
    case RowAction::Kind::End:
      End(action.saveSettings);
      return;
    case RowAction::Kind::Accordion: {
      std::vector<bool> before;
      // Reads the open state of every row through its recorded path, in row order.
      for (const std::string& text : paths_) {
        GtkTreePath* path = gtk_tree_path_new_from_string(text.c_str());
        before.push_back(gtk_tree_view_row_expanded(GTK_TREE_VIEW(tree_), path));
        gtk_tree_path_free(path);
      }
      const std::vector<bool> after = AccordionExpanded(rows_.rows, before, SelectedIndex());
      // Only rows whose state changes are touched, and the loop stops at the shorter of the two
      // lists.
      for (size_t i = 0; i < after.size() && i < paths_.size(); ++i) {
        if (after[i] == before[i]) continue;
        GtkTreePath* path = gtk_tree_path_new_from_string(paths_[i].c_str());
        if (after[i]) gtk_tree_view_expand_row(GTK_TREE_VIEW(tree_), path, FALSE);
        else gtk_tree_view_collapse_row(GTK_TREE_VIEW(tree_), path);
        gtk_tree_path_free(path);
      }
      return;
    }
  }
}

// Only the first call counts: its save flag is kept and gtk_main is quit once, so a later focus
// timeout or close cannot change the result.
void GtkViewerWindow::End(bool save) {
  if (ended_) return;
  ended_ = true;
  save_ = save;
  gtk_main_quit();
}

TreeOptions GtkViewerWindow::Boxes() const {
  TreeOptions options;
  options.showProcedures = Checked(boxes_[0]);
  options.showInheritance = Checked(boxes_[1]);
  options.onlyPublic = Checked(boxes_[2]);
  return options;
}

// Puts the window at the pointer, kept inside the work area of the monitor under it.
void GtkViewerWindow::PlaceAtPointer() {
  GdkDisplay* display = gdk_display_get_default();
  int x = 0, y = 0;
  GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
  // Without a pointer device the position stays 0, 0.
  if (pointer) gdk_device_get_position(pointer, nullptr, &x, &y);
  // Falls back to a rectangle of the window's own size when no monitor is found.
  GdkRectangle area{0, 0, kWidth, kHeight};
  if (GdkMonitor* monitor = gdk_display_get_monitor_at_point(display, x, y))
    gdk_monitor_get_workarea(monitor, &area);
  // The window shrinks to fit a smaller work area, so the clamp bounds below never cross. With a
  // 1920-wide area at 0 and the pointer at x 1800, x becomes 1360.
  const int width = std::min(kWidth, area.width), height = std::min(kHeight, area.height);
  x = std::clamp(x, area.x, area.x + area.width - width);
  y = std::clamp(y, area.y, area.y + area.height - height);
  gtk_window_set_default_size(GTK_WINDOW(window_), width, height);
  gtk_window_move(GTK_WINDOW(window_), x, y);
}

bool GtkViewerWindow::Run() {
  // Create and one of the Show calls must have run before this.
  PlaceAtPointer();
  gtk_widget_show(window_);
  gtk_window_present(GTK_WINDOW(window_));
  gtk_widget_grab_focus(tree_);
  // Blocks until End calls gtk_main_quit.
  gtk_main();
  gtk_widget_hide(window_);
  // The member list has its own selection and no check boxes: leaving it
  // keeps the class tree's settings as they were.
  return save_ && !memberList_;
}

ViewerSettings GtkViewerWindow::CurrentSettings() const {
  ViewerSettings settings;
  settings.boxes = Boxes();
  // The selected row's index, or -1, becomes TreeGadget_State.
  settings.treeState = SelectedIndex();
  return settings;
}

gboolean GtkViewerWindow::OnKey(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto* window = static_cast<GtkViewerWindow*>(self);
  switch (event->keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      // The Enter keys choose the selected row as by Return; Escape ends the window and saves.
      window->Carry(ChooseRow(window->SelectedRow(), true));
      return TRUE;
    case GDK_KEY_Escape:
      window->End(true);
      return TRUE;
    default:
      break;
  }
  // Lock keys are masked out, so only modifiers such as Control, Shift and Alt count.
  const guint modifiers = event->state & gtk_accelerator_get_default_mod_mask();
  // The tree's own search box would open below the window and take the
  // first Return: typing selects rows instead.
  if (modifiers == GDK_CONTROL_MASK && (event->keyval == GDK_KEY_f || event->keyval == GDK_KEY_F))
    return TRUE;
  const gunichar typed = gdk_keyval_to_unicode(event->keyval);
  // Keys with modifiers other than Shift, control characters, space, DEL and characters beyond 16
  // bits go on to GTK's default handling.
  if ((modifiers & ~GDK_SHIFT_MASK) != 0 || typed <= 0x20 || typed == 0x7F || typed > 0xFFFF)
    return FALSE;
  // A negative result selects nothing.
  const int row = window->typing_.Type(char16_t(typed), uint64_t(event->time),
                                       window->rows_.rows, window->SelectedIndex());
  if (row >= 0) window->RevealAndSelect(row);
  // A printable key is consumed even when no row matches.
  return TRUE;
}

void GtkViewerWindow::RevealAndSelect(int index) {
  if (index < 0 || size_t(index) >= paths_.size()) return;
  GtkTreePath* parent = gtk_tree_path_new_from_string(paths_[size_t(index)].c_str());
  // Top-level rows have no parent to open; for any other row, its ancestors are expanded before it
  // is selected.
  if (gtk_tree_path_up(parent) && gtk_tree_path_get_depth(parent) > 0)
    gtk_tree_view_expand_to_path(GTK_TREE_VIEW(tree_), parent);
  gtk_tree_path_free(parent);
  Select(index);
}

gboolean GtkViewerWindow::OnButton(GtkWidget*, GdkEventButton* event, gpointer self) {
  auto* window = static_cast<GtkViewerWindow*>(self);
  // A primary double-click chooses the selected row as a double-click, not as Return.
  if (event->type == GDK_2BUTTON_PRESS && event->button == GDK_BUTTON_PRIMARY) {
    window->Carry(ChooseRow(window->SelectedRow(), false));
    return TRUE;
  }
  // Other buttons and press kinds go on to the tree view's default handling.
  if (event->type != GDK_BUTTON_PRESS || event->button != GDK_BUTTON_SECONDARY) return FALSE;
  // The click acts on the row under the mouse, which becomes the selection.
  GtkTreePath* path = nullptr;
  if (gtk_tree_view_get_path_at_pos(GTK_TREE_VIEW(window->tree_), int(event->x), int(event->y),
                                    &path, nullptr, nullptr, nullptr)) {
    gtk_tree_view_set_cursor(GTK_TREE_VIEW(window->tree_), path, nullptr, FALSE);
    gtk_tree_path_free(path);
  }
  const RowAction action = RightClickRow(window->SelectedRow(), window->memberList_);
  // Before going to the line, a message is shown when DeclaredElsewhere returns text for the row.
  if (action.kind == RowAction::Kind::GoToLine) {
    const Str elsewhere = DeclaredElsewhere(window->run_.model(), *window->SelectedRow());
    if (!elsewhere.empty()) ShowIdeMessage(window->run_, elsewhere);
  }
  window->Carry(action);
  return TRUE;
}

gboolean GtkViewerWindow::OnFocusIn(GtkWidget*, GdkEventFocus*, gpointer self) {
  static_cast<GtkViewerWindow*>(self)->focused_ = true;
  return FALSE;
}

gboolean GtkViewerWindow::OnFocusOut(GtkWidget*, GdkEventFocus*, gpointer self) {
  // Leaving the window ends it, as clicking into the IDE does on Windows.
  // The focus may only pass between the window's own X windows: look again
  // a moment later.
  auto* window = static_cast<GtkViewerWindow*>(self);
  // A focus loss before the first focus-in is ignored, as is any loss after End.
  if (window->focused_ && !window->ended_)
    g_timeout_add(kFocusCheckMs, [](gpointer data) -> gboolean {
      auto* again = static_cast<GtkViewerWindow*>(data);
      // Still inactive after the delay, so the focus has left the window: it ends and saves.
      if (!gtk_window_is_active(GTK_WINDOW(again->window_))) again->End(true);
      return G_SOURCE_REMOVE;
    }, window);
  return FALSE;
}

gboolean GtkViewerWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<GtkViewerWindow*>(self)->End(true);
  // The window is not destroyed here; End quits the loop, and the destructor destroys the window.
  return TRUE;
}

void GtkViewerWindow::OnBoxToggled(GtkToggleButton*, gpointer self) {
  auto* window = static_cast<GtkViewerWindow*>(self);
  // Any box change rebuilds the tree from the new states and selects the first row; focus goes
  // back to the tree so that keys act on the rows.
  window->ShowClassTree(0);
  gtk_widget_grab_focus(window->tree_);
}

}  // namespace qblx
