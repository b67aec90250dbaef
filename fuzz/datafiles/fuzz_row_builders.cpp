// The product, department and pharmacy row builders over any record: a row has a value for each of its
// fields, or names a column of the record that cannot be stored; each pharmacy value converts or says
// why not, and names an input field of the line.
#include "datafiles/CsvCodec.h"
#include "datafiles/DepartmentCsv.h"
#include "datafiles/PharmacyImport.h"
#include "datafiles/ProductCsv.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace datafiles;

// The declared types of the shipped tables, as the catalogue gives them.
FieldTypes shippedTypes() {
    FieldTypes types;
    const auto add = [&](const QString& name, dao::DataType type, int size = 0) {
        dao::FieldInfo f;
        f.name = name;
        f.type = type;
        f.size = size;
        types.insert(name.toLower(), f);
    };
    for (const QString& name :
         productInsertFields(ProductPass::ScaleFirst) + departmentInsertFields() + pharmacyInsertFields()) {
        if (name.startsWith(QLatin1String("Price")) || name.startsWith(QLatin1String("PintPrice")))
            add(name, dao::dbCurrency);
        else if (name.startsWith(QLatin1String("Gaming")))
            add(name, dao::dbBoolean);
        else if (name.startsWith(QLatin1String("Desc")) || name.startsWith(QLatin1String("Display")) ||
                 name.startsWith(QLatin1String("DEPT")) || name.startsWith(QLatin1String("Code")) ||
                 name == QLatin1String("PluString") || name == QLatin1String("UserCode") ||
                 name == QLatin1String("LongDescription") || name == QLatin1String("PricingQty"))
            add(name, dao::dbText, 255);
        else
            add(name, dao::dbInteger);
    }
    return types;
}

void check(const BuiltRow& row, qsizetype fields, int columns) {
    if (row.ok() ? row.values.size() != fields : (row.badColumn >= columns || row.reason.isEmpty()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const FieldTypes types = shippedTypes();
    static const InsertFields departmentFields = insertFieldsOf(departmentInsertFields(), types);
    static const InsertFields pharmacyFields = insertFieldsOf(pharmacyInsertFields(), types);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    CsvReader reader(bytes);
    CsvRecord record;
    const PharmacyOptions options;
    while (reader.next(record)) {
        for (const ProductPass pass : {ProductPass::Plain, ProductPass::ScaleFirst, ProductPass::ScaleSecond})
            check(buildProductRow(record, pass, insertFieldsOf(productInsertFields(pass), types)),
                  productInsertFields(pass).size(), 50);
        check(buildDepartmentRow(record, departmentFields), departmentInsertFields().size(), 9);
        const QList<PharmacyText> texts = pharmacyLineTexts(record, options);
        if (texts.size() > pharmacyFields.size()) std::abort();
        for (int i = 0; i < texts.size(); ++i) {
            const FieldValue v = convertForField(texts[i].text, pharmacyFields[i]);
            if (texts[i].inputField < 1 || texts[i].inputField > 5 ||
                (!v.ok() && valueProblemText(v.problem, pharmacyFields[i]).isEmpty()))
                std::abort();
        }
    }
    return 0;
}
