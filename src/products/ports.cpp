/*
 * Getters and installers share no state here; each pair meets in the platform's port store through
 * the interface type alone.
 */
#include "products/ports.h"

#include "platform/installedport.h"

namespace products {

OrdersPort &orders()
{
    return platform::installed<OrdersPort>();
}

void installOrders(std::unique_ptr<OrdersPort> port)
{
    // Ownership moves on, and the type deduced is OrdersPort even for a derived port, matching
    // what orders() asks for.
    platform::install(std::move(port));
}

DevicesPort &devices()
{
    return platform::installed<DevicesPort>();
}

void installDevices(std::unique_ptr<DevicesPort> port)
{
    platform::install(std::move(port));
}

LabelsPort &labels()
{
    return platform::installed<LabelsPort>();
}

void installLabels(std::unique_ptr<LabelsPort> port)
{
    platform::install(std::move(port));
}

CataloguePort &cataloguePort()
{
    return platform::installed<CataloguePort>();
}

void installCatalogue(std::unique_ptr<CataloguePort> port)
{
    platform::install(std::move(port));
}

}  // namespace products
