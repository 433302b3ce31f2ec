#pragma once

#include "catalogue/XmlDocument.h"

#include <QDomNode>

#include <memory>

namespace vormica::catalogue {

// Counts the records read from one file. Lists are read from every matching
// descendant, so like-named elements nested inside each other are read once per
// enclosing list; a hostile file could multiply that into millions of records.
// Reading stops and the load fails once the budget is spent. A well-made file
// reads each element at most twice (a paper's names also count as its model's),
// so the budget allows that for the largest file XmlDocument accepts.
struct ReadBudget {
    static constexpr qint64 kDefaultItems = 2 * qint64(XmlDocument::kMaxElements) + 10000;
    qint64 remaining = kDefaultItems;
    bool exhausted = false;

    // Takes n items from the budget; false (and exhausted) when too few remain.
    bool Take(qint64 n)
    {
        if (exhausted || n > remaining) {
            exhausted = true;
            return false;
        }
        remaining -= n;
        return true;
    }
};

// The one family of catalogue lists: a count and an owned array of items.
// The three virtual operations are the destructor, Resize and ReadItem.
class XmlListBase {
public:
    XmlListBase() = default;
    XmlListBase(const XmlListBase &) = delete;
    XmlListBase &operator=(const XmlListBase &) = delete;
    virtual ~XmlListBase() = default;

    // Destroys the old items and makes `count` new ones in their default state
    // (a negative count makes none).
    virtual void Resize(int count) = 0;
    // Fills item `index` from `element`; an index outside the list is ignored.
    virtual void ReadItem(const XmlDocument &doc, const QDomNode &element, int index, ReadBudget &budget) = 0;

    int Count() const { return count; }

protected:
    int count = 0;
};

// Reads `list` from every element tagged `tag` below `parent`. When the
// document has no list for the parent the list keeps its items.
void ReadList(const XmlDocument &doc, const QDomNode &parent, XmlListBase &list, const QString &tag,
              ReadBudget &budget);

// A list of records of type Item. Item provides kTag (the tag that names its
// elements) and Read(doc, element, budget).
template <typename Item> class XmlList : public XmlListBase {
public:
    static constexpr const char *kItemTag = Item::kTag;

    void Resize(int newCount) override
    {
        items.reset();
        count = newCount > 0 ? newCount : 0;
        if (count > 0)
            items = std::make_unique<Item[]>(static_cast<size_t>(count));
    }

    void ReadItem(const XmlDocument &doc, const QDomNode &element, int index, ReadBudget &budget) override
    {
        if (index < 0 || index >= count)
            return;
        items[static_cast<size_t>(index)].Read(doc, element, budget);
    }

    // Reads this list from the elements of its own tag below `parent`.
    void ReadFrom(const XmlDocument &doc, const QDomNode &parent, ReadBudget &budget)
    {
        ReadList(doc, parent, *this, QString::fromLatin1(kItemTag), budget);
    }

    // The item at `index`, or null outside the list.
    const Item *At(int index) const
    {
        return index >= 0 && index < count ? &items[static_cast<size_t>(index)] : nullptr;
    }

private:
    std::unique_ptr<Item[]> items;
};

} // namespace vormica::catalogue
