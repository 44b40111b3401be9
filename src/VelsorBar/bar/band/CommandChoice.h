// What the user chose a command on. A bar menu takes it as it opens: the
// view shown (its kind and collection), the item selected in it with the
// page its thumbnail names, and the text an engine menu searches; once the
// user has chosen, the text of the item chosen. The menu runs a modal loop,
// and so do a command's dialogs and boxes, in which the browser's events
// may change the view shown; the command acts on what was chosen, or on
// nothing when that is gone. A command that comes without a menu (a button
// of the page, the band's caption menu) takes it as it comes.
#pragma once

#include <windows.h>

#include "CString.h"
#include "controller/CollectionManager.h"

// The item a right click on a thumbnail, or the page's item menu or mail
// call, selected; it stays until the next selection.
struct ItemSelection {
    // The item in its collection; index -1 for none.
    CCollectionManager::ItemChoice item;
    // The page address the thumbnail named; the maker's home without one.
    CString target;
    // The thumbnail's address; the product's picture without one.
    CString image;

    // What a click beside the thumbnails selects.
    static ItemSelection None(const char* sysPath);
};

class CommandChoice {
public:
    // What Item answers beside a position.
    enum { kNoItem = -1, kItemGone = -2 };

    // An engine menu's comes with a query: choosing an engine searches the
    // text with it.
    CommandChoice(CCollectionManager& view, const ItemSelection& selection, const char* query = NULL);

    // The kind of the view chosen (as CCollectionManager::GetCollection).
    int Kind() const { return m_view.kind; }
    bool ViewHeld(CCollectionManager& view) const { return view.IsViewHeld(m_view) != 0; }

    // Where the item chosen is now in its collection; kNoItem when none was
    // chosen, kItemGone when its collection no longer holds it.
    int Item(CCollectionManager& view) const;
    // The kind of the collection the item was chosen in.
    int ItemKind() const { return m_selection.item.kind; }
    // The target of an item command: the click-through address of the item
    // chosen, or the page its thumbnail named (the maker's home without a
    // thumbnail); false when the item is gone.
    bool Target(CCollectionManager& view, CString& target) const;
    const char* Image() const { return m_selection.image.Text(); }

    // The text the engine menu searches; NULL for the other menus.
    const char* Query() const { return m_searches ? m_query.Text() : NULL; }

    // The item of the menu the user chose (id 0: none).
    void ChoseFrom(HMENU menu, UINT id);
    // The menu position of the engine chosen with command id position: the
    // engine at the same place among the engines of the name chosen, as the
    // engines are now (they may have been read again while the menu was up;
    // when they were not, that is the position chosen); position itself
    // without a menu; -1 when the engine is gone.
    int Engine(CCollectionManager& view, int position) const;

private:
    CCollectionManager::ViewChoice m_view;
    ItemSelection m_selection;
    CString m_query;
    bool m_searches = false;
    CString m_chosenText;
    // The items of the menu above the one chosen that bear its text.
    int m_sameTextAbove = 0;
    bool m_fromMenu = false;
};
