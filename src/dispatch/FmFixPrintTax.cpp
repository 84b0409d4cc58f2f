// The statistics window's "세금계산서": the tax invoice window for the client of the search,
// prefilled with the issuing firm, the client and the billed total of the searched rows.

#include "dispatch/FmFixPrint.h"
#include "dispatch/MainForm.h"
#include "platform/ui/DateEdit.h"
#include "platform/ui/Guarded.h"
#include "platform/ui/MessageBox.h"
#include "app/DM.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

using qz::ui::MessageBox;

std::optional<TaxInvoiceOpening> TFmFixPrint::TaxInvoiceOpeningOfSearch() {
    if (SelectedParty() != PartyKind::Client) {
        MessageBox::information(this, QStringLiteral("거래처에서만 발행됩니다. 콤보박스를 클릭하여 거래처로 바꾸세요"));
        cbBiz->setFocus();
        return std::nullopt;
    }
    if (EdBusiness->text().trimmed().isEmpty()) {
        MessageBox::information(this, QStringLiteral("거래처명을 입력하세요"));
        EdBusiness->setFocus();
        return std::nullopt;
    }
    if (!BuildOutputQuery(DispatchOutput::Other)) return std::nullopt;

    TaxInvoiceOpening opening;
    const int billed = QyTemp.fieldIndex(QStringLiteral("REQKEUM"));
    for (int r = 0; r < QyTemp.rowCount(); ++r) opening.billedTotal += QyTemp.at(r, billed).asMoney();
    opening.vatSeparate = CbVat->isChecked();

    if (!deMyeongSe->isEmpty() && !deMyeongSe->isValidDate()) {
        MessageBox::information(this, QStringLiteral("발행일자를 바르게 입력하세요"));
        deMyeongSe->setFocus();
        return std::nullopt;
    }
    opening.date = deMyeongSe->isEmpty() ? QDate::currentDate() : deMyeongSe->date();

    const bool read = qz::ui::guarded(this, DM->AdoConnR, QString(), [&] {
        // Without an issuing firm in the list the supplier's block stays empty.
        if (!SelectedSaupNo().isEmpty()) opening.supplier = IssuingFirmParty(DM->AdoConnR, SelectedSaupNo());
        opening.recipient = ClientParty(DM->AdoConnR, EdBusiness->text());
    });
    if (!read) return std::nullopt;
    return opening;
}

void TFmFixPrint::btnTaxCalClick() {
    const std::optional<TaxInvoiceOpening> opening = TaxInvoiceOpeningOfSearch();
    if (!opening) return;
    TMainForm form(*opening, this);
    form.exec();
}
