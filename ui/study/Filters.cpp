#include "ui/study/Filters.h"

#include "ui/app/DropList.h"
#include "library/Database.h"
#include "library/MdlDba.h"

namespace zilumo {

std::int16_t AddItemToComb(Database &Dba, const QString &TabStr, DropList &cmbObj, const QString &StrField,
                           const QString &strTerm, std::int16_t nLevel, std::int16_t nUnit)
{
    // Only the listed field is read: the same records in the same order as
    // "Select *", without reading every field of a large library.
    QString sql = QStringLiteral("Select [") + StrField + QStringLiteral("]  from ") + TabStr;
    if (nLevel != NoCondition) {
        sql += QStringLiteral(" Where 学期=") + QString::number(termNumber(strTerm)) + QStringLiteral(" And  年级=")
               + QString::number(nLevel);
    }
    if (nUnit != NoCondition && nUnit != -1)
        sql += QStringLiteral(" And  单元=") + QString::number(nUnit);
    sql += QStringLiteral(" order By [ID] Asc");

    auto records = Dba.openRecordset(sql);
    cmbObj.clearEntries();
    if (records->recordCount() == 0) {
        if (nLevel != NoCondition)
            cmbObj.addEntry(QStringLiteral("全部"));
        return 0;
    }
    if (nLevel != NoCondition)
        cmbObj.addEntry(QStringLiteral("全部"));
    for (records->moveFirst(); !records->eof(); records->moveNext()) {
        const QString value = records->fieldText(StrField);
        bool known = false;
        for (int i = 0; i < cmbObj.entryCount() && !known; ++i)
            known = cmbObj.entryText(i).compare(value, Qt::CaseInsensitive) == 0;
        if (!known)
            cmbObj.addEntry(value);
    }
    return 1;
}

void SelectListEntry(DropList &list, const QString &text)
{
    const QString wanted = text.trimmed();
    for (int i = 0; i < list.entryCount(); ++i) {
        if (list.entryText(i).compare(wanted, Qt::CaseInsensitive) == 0) {
            list.setListIndex(i);
            return;
        }
    }
    list.setListIndex(0);
}

}  // namespace zilumo
